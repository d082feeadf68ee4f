// The demo gallery in a real window on an X server, driven as a person
// would: a real pointer and real key strokes from xdotool (through the X
// server's XTEST), screenshots read back from the X server itself (not from
// the toolkit's back buffer), a close request from the window system, and a
// window destroyed from outside.
//
// Where no display is set, a virtual X server (Xvfb) is started; where none
// can be had, the test is skipped with one line saying why.
//
// What the checks look at comes from the gallery itself: run with --layout
// it prints where its named children (and the grid's days) are, and run
// with --png on a given date it renders what the window must show then. The
// steps and the children each one looks at are in the table Steps below.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/temp_folder.h"
#include "vcl/data/field.h"
#include "vcl/data/session.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/colors.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/file_io.h"

namespace {

using namespace std::chrono_literals;
using vcl::TBitmap;
using vcl::TRect;

constexpr const char* DemoPath = QORV_DEMO_PATH;
constexpr const char* DesignerPath = QORV_DESIGNER_PATH;
constexpr const char* PackagePath = QORV_RAZ4_PATH;
constexpr const char* ErrorProbePath = QORV_ERROR_PROBE_PATH;
constexpr const char* OrdersPath = QORV_ORDERS_PATH;
constexpr const char* WindowTitle = "Qorv Calendar gallery";

std::string OutputDir()
{
    const char* dir = std::getenv("QORV_TEST_OUTPUT");
    const std::string path = dir ? dir : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(path);
    return path;
}

bool OnPath(const std::string& Program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && ::access((dir + "/" + Program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// A child process with its standard output on a pipe.
class TProcess {
public:
    TProcess(const std::vector<std::string>& Args, const std::map<std::string, std::string>& Env = {},
             bool KeepStderr = true)
    {
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("no pipe");
        FPid = ::fork();
        if (FPid == 0) {
            ::dup2(out[1], 1);
            if (!KeepStderr)
                ::dup2(::open("/dev/null", O_WRONLY), 2);
            ::close(out[0]);
            ::close(out[1]);
            for (const auto& [name, value] : Env) {
                if (value.empty())
                    ::unsetenv(name.c_str());
                else
                    ::setenv(name.c_str(), value.c_str(), 1);
            }
            std::vector<char*> argv;
            for (const std::string& a : Args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        FOut = out[0];
    }
    ~TProcess()
    {
        if (FPid > 0 && !FDone) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        if (FOut >= 0)
            ::close(FOut);
    }
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    int OutputFd() const { return FOut; }

    // The next line of output, or false at its end or after Timeout.
    bool ReadLine(std::string& Line, std::chrono::milliseconds Timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + Timeout;
        for (;;) {
            if (const auto nl = FBuffer.find('\n'); nl != std::string::npos) {
                Line = FBuffer.substr(0, nl);
                FBuffer.erase(0, nl + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            pollfd p{FOut, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char chunk[4096];
            const ssize_t n = ::read(FOut, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            FBuffer.append(chunk, static_cast<size_t>(n));
        }
    }
    std::string ReadAll(std::chrono::milliseconds Timeout)
    {
        std::string all, line;
        while (ReadLine(line, Timeout))
            all += line + "\n";
        return all + FBuffer;
    }

    // How the process ended: its exit status, -signal when killed by one,
    // or nothing yet after Timeout.
    std::optional<int> Wait(std::chrono::milliseconds Timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + Timeout;
        do {
            int status = 0;
            if (::waitpid(FPid, &status, WNOHANG) == FPid) {
                FDone = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

private:
    pid_t FPid = -1;
    int FOut = -1;
    bool FDone = false;
    std::string FBuffer;
};

// Runs a tool to its end; its output, or nullopt when it failed.
std::optional<std::string> RunTool(const std::vector<std::string>& Args, const std::string& Display)
{
    TProcess tool(Args, {{"DISPLAY", Display}});
    std::string out = tool.ReadAll(10s);
    const std::optional<int> status = tool.Wait(10s);
    if (!status || *status != 0)
        return std::nullopt;
    return out;
}

// An X server to run on: the one DISPLAY names, else a virtual one started
// here and stopped with the test.
class TXServer {
public:
    // Empty Reason: ready.
    TXServer()
    {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            if (Open(display))
                return;
            FReason = "the X server of DISPLAY=" + std::string(display) + " does not answer";
        }
        if (!OnPath("Xvfb")) {
            FReason += std::string(FReason.empty() ? "" : ", and ") +
                       "no display is set and Xvfb (Debian's xvfb) is not installed";
            return;
        }
        // Xvfb writes the display number it took to the descriptor given, once it accepts clients.
        FServer = std::make_unique<TProcess>(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0",
                                                                      "1024x768x24", "-nolisten", "tcp"},
                                             std::map<std::string, std::string>{}, false);
        std::string number;
        if (!FServer->ReadLine(number, 10s) || number.empty() || !Open(":" + number)) {
            FReason = "Xvfb did not start";
            return;
        }
        FReason.clear();
    }
    ~TXServer()
    {
        if (FConnection)
            XCloseDisplay(FConnection);
    }

    const std::string& Reason() const { return FReason; }
    const std::string& Name() const { return FName; }
    // Ends the virtual server started here; false for one this test did not start.
    bool Kill()
    {
        if (!FServer)
            return false;
        if (FConnection)
            XCloseDisplay(std::exchange(FConnection, nullptr));
        FServer.reset();
        return true;
    }
    Display* Connection() const { return FConnection; }

private:
    bool Open(const std::string& Name)
    {
        FConnection = XOpenDisplay(Name.c_str());
        FName = Name;
        return FConnection != nullptr;
    }

    std::unique_ptr<TProcess> FServer;
    Display* FConnection = nullptr;
    std::string FName, FReason;
};

// The whole screen as the X server holds it.
void Screenshot(Display* X, TBitmap& Shot)
{
    const Window root = DefaultRootWindow(X);
    XWindowAttributes attributes;
    XGetWindowAttributes(X, root, &attributes);
    XImage* image = XGetImage(X, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    Shot.SetSize(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            Shot.Surface().At(x, y) = 0xFF000000u | static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
}

// The window system's close request (WM_DELETE_WINDOW) to Window.
void SendCloseRequest(Display* X, unsigned long Window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = Window;
    event.xclient.message_type = XInternAtom(X, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(X, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(X, Window, False, NoEventMask, &event);
    XFlush(X);
}

// Where each child of the gallery is, as its --layout prints it.
using TLayout = std::map<std::string, TRect>;

// The "layout Name Left Top Width Height" lines a program prints, up to
// "layout end"; Complete tells whether that line came.
TLayout ReadLayout(TProcess& Program, bool& Complete)
{
    TLayout layout;
    std::string line;
    for (; Program.ReadLine(line, 20s) && line != "layout end";) {
        std::istringstream words(line);
        std::string tag, name;
        TRect r;
        int width = 0, height = 0;
        if (words >> tag >> name >> r.Left >> r.Top >> width >> height && tag == "layout")
            layout[name] = vcl::Bounds(r.Left, r.Top, width, height);
    }
    Complete = line == "layout end";
    return layout;
}

// Where the window's client area begins on the screen.
vcl::TPoint ClientOrigin(const TXServer& Server, unsigned long Window)
{
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(Server.Connection(), Window, DefaultRootWindow(Server.Connection()), 0, 0, &x, &y, &child);
    return {x, y};
}

// The part of a layout by name; a failure of the test when it has none.
TRect PartOf(const TLayout& Layout, const std::string& Name)
{
    const auto it = Layout.find(Name);
    EXPECT_NE(it, Layout.end()) << "the layout has no part " << Name;
    return it == Layout.end() ? TRect{} : it->second;
}

// The shown window of that title, once it is there; 0 when none came.
unsigned long FindWindow(const TXServer& Server, const std::string& Title)
{
    const std::optional<std::string> found = RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name",
                                                      "^" + Title + "$"},
                                                     Server.Name());
    return found ? std::strtoul(found->c_str(), nullptr, 10) : 0;
}

// One run of the gallery in a window.
class TGallery {
public:
    TGallery(const TXServer& Server, const std::string& Today)
        : TGallery(Server, {DemoPath, "--layout", "--today", Today}, WindowTitle)
    {
    }
    // Another program that lists its layout as the demo does, in a window titled Title.
    TGallery(const TXServer& Server, const std::vector<std::string>& Args, const std::string& Title)
        : FServer(Server), FDemo(Args, Environment(Server.Name()))
    {
        FLayout = ReadLayout(FDemo, FLayoutRead);
        FWindow = FindWindow(Server, Title);
    }

    // The demo's environment: the display, fixed en-US settings, no driver
    // forced. Under the sanitizers, leaks are not checked in this run: the
    // system's D-Bus library and Mesa's GL driver (which SDL loads on X)
    // keep allocations to the end; the toolkit's own leaks are checked by
    // the rest of the suite.
    // The demo's sample orders go to a folder of this run, not the user's.
    static std::map<std::string, std::string> Environment(const std::string& Display)
    {
        const char* asan = std::getenv("ASAN_OPTIONS");
        return {{"DISPLAY", Display},
                {"LC_ALL", "en_US.UTF-8"},
                {"LANG", "en_US.UTF-8"},
                {"SDL_VIDEODRIVER", ""},
                {"WAYLAND_DISPLAY", ""},
                {"XDG_DATA_HOME", DataFolder()},
                {"ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0"}};
    }

    static const std::string& DataFolder()
    {
        static const std::string folder = MakeTempFolder("qorv-e2e");
        static const bool removedAtExit = (std::atexit([] {
                                               std::error_code ignored;
                                               std::filesystem::remove_all(folder, ignored);
                                           }),
                                           true);
        (void)removedAtExit;
        return folder;
    }

    bool Ready() const { return FWindow != 0 && FLayoutRead; }
    unsigned long Window() const { return FWindow; }
    TProcess& Process() { return FDemo; }
    TRect Child(const std::string& Name) const { return PartOf(FLayout, Name); }

    // The window's client origin on the screen.
    vcl::TPoint Origin() const { return ClientOrigin(FServer, FWindow); }

    // A real pointer click at the centre of a child.
    void Click(const std::string& Name)
    {
        const TRect r = Child(Name);
        const vcl::TPoint origin = Origin();
        const std::string x = std::to_string(origin.X + (r.Left + r.Right) / 2);
        const std::string y = std::to_string(origin.Y + (r.Top + r.Bottom) / 2);
        EXPECT_TRUE(RunTool({"xdotool", "mousemove", "--sync", x, y, "click", "1"}, FServer.Name()));
    }
    // Real key strokes into the window that has the keyboard focus.
    void Keys(const std::vector<std::string>& Keys)
    {
        std::vector<std::string> args{"xdotool", "key", "--delay", "30"};
        args.insert(args.end(), Keys.begin(), Keys.end());
        EXPECT_TRUE(RunTool(args, FServer.Name()));
    }
    void Type(const std::string& Text)
    {
        EXPECT_TRUE(RunTool({"xdotool", "type", "--delay", "30", Text}, FServer.Name()));
    }
    void Focus()
    {
        EXPECT_TRUE(RunTool({"xdotool", "windowfocus", "--sync", std::to_string(FWindow)}, FServer.Name()));
    }

    // The window system's close request (WM_DELETE_WINDOW), as a window
    // manager sends it when a person closes the window.
    void RequestClose() { SendCloseRequest(FServer.Connection(), FWindow); }

private:
    const TXServer& FServer;
    TProcess FDemo;
    TLayout FLayout;
    bool FLayoutRead = false;
    unsigned long FWindow = 0;
};

// What the gallery renders, by itself, on a date: the picture the window
// must show in the children a step looks at. Each test has a file of its
// own: the tests run side by side.
void Reference(const std::string& Today, const std::string& Display, TBitmap& Picture)
{
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = OutputDir() + "/RealWindow." + test + ".reference-" + Today + ".png";
    TProcess demo({DemoPath, "--today", Today, "--png", path}, TGallery::Environment(Display));
    demo.ReadAll(20s);
    ASSERT_EQ(demo.Wait(20s), std::optional<int>(0));
    Picture.LoadFromFile(path);
}

// Pixels of R (window coordinates) in the screenshot that differ from the
// picture's.
int Differences(const TBitmap& Shot, vcl::TPoint Origin, const TBitmap& Picture, const TRect& R)
{
    int differing = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            differing += (Shot.Surface().At(Origin.X + x, Origin.Y + y) & 0xFFFFFF) !=
                         (Picture.Surface().At(x, y) & 0xFFFFFF);
    return differing;
}

// Screenshots until Done says the window shows what was asked, for a few
// seconds at most; the last one is kept as a PNG either way.
bool WaitForScreen(Display* X, const std::string& Step, const std::function<bool(const TBitmap&)>& Done)
{
    TBitmap shot;
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    bool done = false;
    do {
        std::this_thread::sleep_for(50ms);
        Screenshot(X, shot);
        done = Done(shot);
    } while (!done && std::chrono::steady_clock::now() < deadline);
    shot.SaveToFile(OutputDir() + "/RealWindow." + Step + ".png");
    return done;
}

class RealWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!FServer.Reason().empty())
            GTEST_SKIP() << "no X server: " << FServer.Reason();
        ASSERT_TRUE(OnPath("xdotool")) << "xdotool (Debian's xdotool) is needed to drive the window";
    }

    TXServer FServer;
};

// The colour a day cell shows when it is lighted and selected (the grid's
// ColorLightSelect), sampled inside the cell clear of its number and focus frame.
constexpr uint32_t LightedSelected = 0x00FF00;   // clLime
uint32_t CellColour(const TBitmap& Shot, vcl::TPoint Origin, const TRect& Cell)
{
    return Shot.Surface().At(Origin.X + Cell.Left + 3, Origin.Y + Cell.Top + 3) & 0xFFFFFF;
}

// A person clicks a day, presses the arrow to the next month and types a
// date with Enter; after each, the screen shows what they asked for.
TEST_F(RealWindowTest, ClicksKeysAndTheCloseRequestDoWhatAPersonAsks)
{
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    Display* x = FServer.Connection();
    const vcl::TPoint origin = gallery.Origin();
    const std::vector<std::string> monthAndYear = {"Calendar.MonthCombo", "Calendar.YearSpin"};

    // Each step: what a person does, the date the gallery then shows (its
    // own rendering on that date is the reference), the children compared
    // with that reference, and any further check.
    struct TStep {
        const char* Name;
        std::function<void()> Act;
        const char* Shows;
        std::vector<std::string> Children;
        std::function<bool(const TBitmap&)> Also;
    };
    const TRect day20 = gallery.Child("Calendar.MonthGrid.Day20");
    const TStep steps[] = {
        {"start", [] {}, "2024-05-15", monthAndYear, [](const TBitmap&) { return true; }},
        {"click-on-a-day", [&] { gallery.Click("Calendar.MonthGrid.Day20"); }, "2024-05-20", monthAndYear,
         [&](const TBitmap& Shot) { return CellColour(Shot, origin, day20) == LightedSelected; }},
        {"arrow-press", [&] { gallery.Click("Calendar.NextMonth"); }, "2024-06-20", monthAndYear,
         [](const TBitmap&) { return true; }},
        {"typed-date",
         [&] {
             gallery.Click("Calendar.DateEdit");
             gallery.Focus();
             gallery.Keys({"Home", "shift+End"});
             gallery.Type("12/25/2030");
             gallery.Keys({"Return"});
         },
         "2030-12-25", monthAndYear, [](const TBitmap&) { return true; }},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        TBitmap reference;
        Reference(step.Shows, FServer.Name(), reference);
        step.Act();
        const bool shown = WaitForScreen(x, step.Name, [&](const TBitmap& Shot) {
            for (const std::string& child : step.Children) {
                if (Differences(Shot, origin, reference, gallery.Child(child)) != 0)
                    return false;
            }
            return step.Also(Shot);
        });
        EXPECT_TRUE(shown) << "the window did not show " << step.Shows << " (see RealWindow." << step.Name << ".png)";
    }

    gallery.RequestClose();
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0)) << "the close request did not end the demo cleanly";
}

// The demo's two database calendars on one table agree once a person moves
// an order: its ship date moved in the field-bound calendar (a click on a
// day no order ships on) and posted (the next order chosen in the list, and
// back), the query-highlighted calendar lights the new day, puts out the old
// one when no other order ships then, and keeps that after going to the next
// month and back. Both are checked against what a new run of the gallery
// renders from the database on disk.
TEST_F(RealWindowTest, TheDemosTwoDatabaseCalendarsAgreeAfterAShipDateIsMoved)
{
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    const vcl::TPoint origin = gallery.Origin();
    TBitmap before;
    Reference("2024-05-15", FServer.Name(), before);
    constexpr uint32_t Lighted = 0xFFFF00;   // clYellow, the lighted days' colour
    int moveTo = 0;                          // a day after Today that no order ships on
    for (int day = 16; day <= 31 && moveTo == 0; ++day) {
        const TRect cell = gallery.Child("OrdersCalendar.MonthGrid.Day" + std::to_string(day));
        if ((before.Surface().At(cell.Left + 3, cell.Top + 3) & 0xFFFFFF) != Lighted)
            moveTo = day;
    }
    ASSERT_NE(moveTo, 0) << "every day after Today has orders";

    gallery.Click("ShipCalendar.MonthGrid.Day" + std::to_string(moveTo));
    gallery.Click("OrderList");   // opens its list ...
    gallery.Focus();
    gallery.Keys({"Escape", "Down", "Up"});   // ... closed; the next order (which posts the move), and back
    gallery.Click("OrdersCalendar.NextMonth");
    gallery.Click("OrdersCalendar.PrevMonth");

    TBitmap after;
    Reference("2024-05-15", FServer.Name(), after);
    const std::vector<std::string> grids = {"OrdersCalendar.MonthGrid", "ShipCalendar.MonthGrid"};
    EXPECT_NE(Differences(after, {0, 0}, before, gallery.Child(grids[0])), 0)
        << "the move did not reach the database (see its RealWindow.*.reference-2024-05-15.png)";
    const bool agree = WaitForScreen(FServer.Connection(), "ship-date-moved", [&](const TBitmap& Shot) {
        for (const std::string& grid : grids)
            if (Differences(Shot, origin, after, gallery.Child(grid)) != 0)
                return false;
        return true;
    });
    EXPECT_TRUE(agree)
        << "the database calendars do not show what the table holds (see RealWindow.ship-date-moved.png)";
    gallery.RequestClose();
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0));
}

// The date edit pastes from and copies to the X clipboard: a date put there
// by another program (xclip) and pasted with Ctrl+V and Enter moves the
// calendar; Ctrl+C then hands the edit's text back to the other program.
TEST_F(RealWindowTest, TheDateEditPastesFromAndCopiesToTheWindowSystemsClipboard)
{
    ASSERT_TRUE(OnPath("xclip")) << "xclip (Debian's xclip) is needed to reach the X clipboard";
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    const vcl::TPoint origin = gallery.Origin();
    const std::string pasted = OutputDir() + "/RealWindow.clipboard.txt";
    vcl::WriteFileText(pasted, "7/4/2025");
    // Serves the clipboard in the foreground until the demo has taken it once.
    TProcess owner({"xclip", "-quiet", "-loops", "1", "-selection", "clipboard", "-i", pasted},
                   {{"DISPLAY", FServer.Name()}}, false);
    std::this_thread::sleep_for(200ms);   // xclip owns the selection

    TBitmap reference;
    Reference("2025-07-04", FServer.Name(), reference);
    gallery.Click("Calendar.DateEdit");
    gallery.Focus();
    gallery.Keys({"ctrl+a", "ctrl+v", "Return"});
    const bool shown = WaitForScreen(FServer.Connection(), "clipboard-paste", [&](const TBitmap& Shot) {
        for (const char* child : {"Calendar.MonthCombo", "Calendar.YearSpin"})
            if (Differences(Shot, origin, reference, gallery.Child(child)) != 0)
                return false;
        return true;
    });
    EXPECT_TRUE(shown) << "the pasted date did not move the calendar (see RealWindow.clipboard-paste.png)";

    gallery.Keys({"ctrl+a", "ctrl+c"});   // the edit keeps the focus after Enter
    const std::optional<std::string> copied = RunTool({"xclip", "-o", "-selection", "clipboard"}, FServer.Name());
    EXPECT_EQ(copied, std::optional<std::string>("7/4/25"));   // the edit shows it in the short date format
    gallery.RequestClose();
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0));
}

// The demo's orders, as a program other than the demo reads them: the
// first column of the first row, as text ("" for none or null).
std::string ReadOrders(const std::string& Sql)
{
    const std::string path = TGallery::DataFolder() + "/qorv-calendar/orders.db";
    auto cursor = vcl::Session().Connection(path)->Open(Sql, {});
    std::string text;
    if (cursor->Next()) {
        const vcl::TDbValue value = cursor->Value(0);
        if (const auto* s = std::get_if<std::string>(&value))
            text = *s;
        else if (const auto* i = std::get_if<int64_t>(&value))
            text = std::to_string(*i);
    }
    while (cursor->Next()) {
    }
    return text;
}

// Waits a few seconds at most for a query of the orders to give Expected.
bool WaitForOrders(const std::string& Sql, const std::string& Expected)
{
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    while (ReadOrders(Sql) != Expected) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// In the orders row, a person types a year into the ship date's year spin
// edit and chooses the next order from the list: the typed year is on disk
// with the order's month and day. One year lies inside the spin edit's
// range, one far outside it.
TEST_F(RealWindowTest, AYearTypedIntoTheShipDateIsOnDiskAfterTheNextOrderIsChosen)
{
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    // The gallery starts on the first order that ships on or after its day.
    int order = std::stoi(ReadOrders("select min(id) from orders where shipdate >= '2024-05-15'"));
    for (const std::string year : {"2026", "1999"}) {
        SCOPED_TRACE(year);
        const std::string where = " from orders where id = " + std::to_string(order);
        const std::string shipDate = ReadOrders("select shipdate" + where);
        ASSERT_EQ(shipDate.size(), 10u) << "order " << order << " ships on '" << shipDate << "'";
        gallery.Click("ShipCalendar.YearSpin");
        gallery.Focus();
        gallery.Keys({"Home", "shift+End"});
        gallery.Type(year);
        gallery.Click("OrderList");   // the list drops down
        gallery.Keys({"Down", "Return"});
        EXPECT_TRUE(WaitForOrders("select shipdate" + where, year + shipDate.substr(4)))
            << "order " << order << " ships on " << ReadOrders("select shipdate" + where);
        ++order;   // the order now chosen
    }
    gallery.RequestClose();
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0));
}

// A window destroyed from outside (xdotool windowclose is XDestroyWindow)
// ends the demo cleanly: its form closes, no X error ends the process.
TEST_F(RealWindowTest, AWindowDestroyedFromOutsideEndsTheDemoCleanly)
{
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    EXPECT_TRUE(RunTool({"xdotool", "windowclose", std::to_string(gallery.Window())}, FServer.Name()));
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0));
}

// ---- popups: the month list, the right-click menu and the hints in windows
// of their own; a lost X server

// The windows the window manager never sees (override-redirect, mapped):
// the popups, with the type they announce and their title.
struct TPopupWindow {
    TRect Rect;
    std::string Type, Name;
};

std::vector<TPopupWindow> Popups(Display* X)
{
    std::vector<TPopupWindow> popups;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(X, DefaultRootWindow(X), &root, &parent, &children, &count))
        return popups;
    const Atom typeAtom = XInternAtom(X, "_NET_WM_WINDOW_TYPE", False);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(X, children[i], &a) || !a.override_redirect || a.map_state != IsViewable)
            continue;
        TPopupWindow popup{vcl::Bounds(a.x, a.y, a.width, a.height), {}, {}};
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(X, children[i], typeAtom, 0, 1, False, XA_ATOM, &actual, &format, &items, &after,
                               &data) == Success &&
            data && items == 1) {
            char* name = XGetAtomName(X, *reinterpret_cast<Atom*>(data));
            popup.Type = name ? name : "";
            XFree(name);
        }
        XFree(data);
        char* title = nullptr;
        if (XFetchName(X, children[i], &title) && title) {
            popup.Name = title;
            XFree(title);
        }
        popups.push_back(popup);
    }
    XFree(children);
    return popups;
}

// Waits a few seconds for a popup of the type; nullopt when none came.
std::optional<TPopupWindow> WaitForPopup(Display* X, const std::string& Type)
{
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    do {
        for (const TPopupWindow& p : Popups(X)) {
            if (p.Type == Type)
                return p;
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

void PointerTo(const TXServer& Server, vcl::TPoint P)
{
    EXPECT_TRUE(RunTool({"xdotool", "mousemove", "--sync", std::to_string(P.X), std::to_string(P.Y)}, Server.Name()));
}

void Press(const TXServer& Server, int Button)
{
    EXPECT_TRUE(RunTool({"xdotool", "click", std::to_string(Button)}, Server.Name()));
}

// Whether the screen shows the reference's month and year in the children named.
bool ShowsDateOf(Display* X, const std::string& Step, const TGallery& Gallery, const TBitmap& Reference)
{
    const vcl::TPoint origin = Gallery.Origin();
    return WaitForScreen(X, Step, [&](const TBitmap& Shot) {
        for (const char* child : {"Calendar.MonthCombo", "Calendar.YearSpin"})
            if (Differences(Shot, origin, Reference, Gallery.Child(child)) != 0)
                return false;
        return true;
    });
}

constexpr const char* MenuType = "_NET_WM_WINDOW_TYPE_POPUP_MENU";
constexpr const char* TooltipType = "_NET_WM_WINDOW_TYPE_TOOLTIP";

// In a window fitted to the large calendar, its month list opens below the
// window's edge with all twelve months; the wheel over December, then
// Enter, shows December.
TEST_F(RealWindowTest, TheMonthListOpensOutsideAFittedWindowAndTheWheelAndEnterChooseAMonth)
{
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    Display* x = FServer.Connection();
    const TRect calendar = gallery.Child("Calendar");
    const TRect combo = gallery.Child("Calendar.MonthCombo");
    const int width = calendar.Right + calendar.Left, height = calendar.Bottom + calendar.Top;
    ASSERT_TRUE(RunTool({"xdotool", "windowsize", "--sync", std::to_string(gallery.Window()), std::to_string(width),
                         std::to_string(height)},
                        FServer.Name()));
    gallery.Click("Calendar.MonthCombo");
    const std::optional<TPopupWindow> list = WaitForPopup(x, MenuType);
    ASSERT_TRUE(list) << "no list window opened";
    const vcl::TPoint origin = gallery.Origin();
    EXPECT_EQ(list->Rect.Left, origin.X + combo.Left);
    EXPECT_EQ(list->Rect.Top, origin.Y + combo.Bottom) << "under the combo";
    EXPECT_GT(list->Rect.Bottom, origin.Y + height) << "past the window's bottom edge";
    const int row = combo.Height() - 6;   // an item is the font's line and 2 pixels; the combo the line and 8
    EXPECT_EQ(list->Rect.Height(), 12 * row + 2) << "all twelve months";

    PointerTo(FServer, {list->Rect.Left + 30, list->Rect.Bottom - 1 - row / 2});
    Press(FServer, 5);   // the wheel, one notch down
    gallery.Keys({"Return"});
    EXPECT_TRUE(Popups(x).empty()) << "the list closed";
    gallery.Click("Calendar.DateEdit");   // the focus leaves the combo, which then looks as in the reference
    TBitmap reference;
    Reference("2024-12-15", FServer.Name(), reference);
    EXPECT_TRUE(ShowsDateOf(x, "month-list", gallery, reference)) << "see RealWindow.month-list.png";
    gallery.RequestClose();
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0));
}

// A right click on the date edit opens the calendars' menu at the pointer;
// its first item, Today, brings the calendar back from the next month.
TEST_F(RealWindowTest, ARightClickOpensTheMenuAndItsItemRunsItsHandler)
{
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    Display* x = FServer.Connection();
    gallery.Click("Calendar.NextMonth");
    const vcl::TPoint origin = gallery.Origin();
    const TRect edit = gallery.Child("Calendar.DateEdit");
    const vcl::TPoint pointer{origin.X + edit.Left + 10, origin.Y + edit.Top + 10};
    PointerTo(FServer, pointer);
    Press(FServer, 3);
    const std::optional<TPopupWindow> menu = WaitForPopup(x, MenuType);
    ASSERT_TRUE(menu) << "no menu opened";
    EXPECT_EQ(menu->Rect.Left, pointer.X);
    EXPECT_EQ(menu->Rect.Top, pointer.Y);
    PointerTo(FServer, {menu->Rect.Left + 30, menu->Rect.Top + 8});   // inside the first row
    Press(FServer, 1);
    TBitmap reference;
    Reference("2024-05-15", FServer.Name(), reference);
    EXPECT_TRUE(ShowsDateOf(x, "menu-today", gallery, reference)) << "see RealWindow.menu-today.png";
    gallery.RequestClose();
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0));
}

// The pointer resting on an arrow brings its hint, a tooltip under the
// pointer with the arrow's name for a person.
TEST_F(RealWindowTest, AHintAppearsOverAnArrowAfterThePause)
{
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    Display* x = FServer.Connection();
    const vcl::TPoint origin = gallery.Origin();
    const TRect arrow = gallery.Child("Calendar.PrevYear");
    const vcl::TPoint pointer{origin.X + arrow.Left + arrow.Width() / 2, origin.Y + arrow.Top + arrow.Height() / 2};
    PointerTo(FServer, {pointer.X, pointer.Y - arrow.Height()});   // first elsewhere, so that it arrives
    PointerTo(FServer, pointer);
    const std::optional<TPopupWindow> hint = WaitForPopup(x, TooltipType);
    ASSERT_TRUE(hint) << "no hint appeared";
    EXPECT_EQ(hint->Name, "Previous year");
    EXPECT_GT(hint->Rect.Top, pointer.Y) << "under the pointer";
    TBitmap shot;
    Screenshot(x, shot);
    shot.SaveToFile(OutputDir() + "/RealWindow.hint.png");
    EXPECT_EQ(shot.Surface().At(hint->Rect.Left + 2, hint->Rect.Bottom - 2) & 0xFFFFFF, 0xFFFFE1u)
        << "the tooltip's background (see RealWindow.hint.png)";
    gallery.RequestClose();
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0));
}

// The demo's X server goes away under it: the demo ends within 5 s, with
// status 1 and a word on why.
TEST_F(RealWindowTest, KillingTheXServerEndsTheDemoPromptlyWithAMessage)
{
    if (std::getenv("DISPLAY") && *std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs only on an X server of its own, which it ends";
    std::map<std::string, std::string> env = TGallery::Environment(FServer.Name());
    TProcess demo({"sh", "-c", std::string("exec ") + DemoPath + " --layout --today 2024-05-15 2>&1"}, env);
    std::string line;
    while (demo.ReadLine(line, 20s) && line != "layout end") {
    }
    ASSERT_EQ(line, "layout end") << "the gallery's window did not show";
    ASSERT_TRUE(FServer.Kill());
    const std::optional<int> status = demo.Wait(5s);
    EXPECT_EQ(status, std::optional<int>(1)) << "still running, or ended otherwise, 5 s after the server went";
    EXPECT_NE(demo.ReadAll(1s).find("connection to the X server was lost"), std::string::npos);
}

// The designer in its window: after New and after Open its window list
// holds its main window alone.
TEST_F(RealWindowTest, TheDesignersWindowListHoldsItsOneMainWindowAfterNewAndOpen)
{
    const std::string form = OutputDir() + "/RealWindow.designer-form.txt";
    std::filesystem::remove(form);
    TProcess made({DesignerPath, "--package", PackagePath, "--form", form, "--save", form},
                  TGallery::Environment(FServer.Name()));
    made.ReadAll(20s);
    ASSERT_EQ(made.Wait(20s), std::optional<int>(0));
    const std::optional<std::string> before = RunTool({"xdotool", "search", "--onlyvisible", "--name", ".*"},
                                                      FServer.Name());   // the server's own
    TProcess designer({DesignerPath, "--package", PackagePath, "--form", form, "--window"},
                      TGallery::Environment(FServer.Name()));
    const std::optional<std::string> found = RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name",
                                                      "^Qorv Designer$"},
                                                     FServer.Name());
    ASSERT_TRUE(found) << "the designer's window did not show";
    const unsigned long window = std::strtoul(found->c_str(), nullptr, 10);
    Display* x = FServer.Connection();
    int left = 0, top = 0;
    ::Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    // The buttons New and Open, 62 x 24 at the top of the window.
    for (const auto& [name, buttonLeft] : {std::pair<const char*, int>{"New", 370}, {"Open", 436}}) {
        SCOPED_TRACE(name);
        PointerTo(FServer, {left + buttonLeft + 31, top + 15});
        Press(FServer, 1);
        std::this_thread::sleep_for(500ms);
        const std::optional<std::string> windows = RunTool({"xdotool", "search", "--onlyvisible", "--name", ".*"},
                                                           FServer.Name());
        ASSERT_TRUE(windows);
        EXPECT_EQ(*windows, before.value_or("") + std::to_string(window) + "\n") << "one window: the designer's";
    }
}

// Tab moves a focus a person can see, down the calendar from its date edit:
// each control it reaches changes on the screen from the picture the
// gallery shows unfocused (the combo's text
// highlighted, the grid's focus frame, the spin edit's selected year).
TEST_F(RealWindowTest, TabMovesAFocusThatShows)
{
    TGallery gallery(FServer, "2024-05-15");
    ASSERT_TRUE(gallery.Ready()) << "the gallery's window did not show";
    const vcl::TPoint origin = gallery.Origin();
    TBitmap unfocused;
    Reference("2024-05-15", FServer.Name(), unfocused);
    gallery.Click("Calendar.DateEdit");
    gallery.Focus();
    for (const char* reached : {"Calendar.MonthGrid", "Calendar.MonthCombo", "Calendar.YearSpin"}) {
        SCOPED_TRACE(reached);
        gallery.Keys({"Tab"});
        const std::string step = std::string("tab-to-") + reached;
        const bool shown = WaitForScreen(FServer.Connection(), step, [&](const TBitmap& Shot) {
            return Differences(Shot, origin, unfocused, gallery.Child(reached)) > 20;
        });
        EXPECT_TRUE(shown) << "the focus did not show on " << reached << " (see RealWindow." << step << ".png)";
    }
    gallery.RequestClose();
    EXPECT_EQ(gallery.Process().Wait(10s), std::optional<int>(0));
}

// The visible windows whose title is Title, as xdotool finds them (none: empty).
std::string WindowsNamed(const TXServer& Server, const std::string& Title)
{
    return RunTool({"xdotool", "search", "--onlyvisible", "--name", "^" + Title + "$"}, Server.Name()).value_or("");
}

// Waits a few seconds for a window titled Title to show (Shown) or to go.
bool WaitForWindow(const TXServer& Server, const std::string& Title, bool Shown)
{
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    do {
        if (WindowsNamed(Server, Title).empty() != Shown)
            return true;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// An error raised by a handler that nothing catches shows a message dialog
// on the screen, titled "Error"; Enter closes it, and the program goes on:
// the same error again shows the dialog again, and the close request ends
// the program cleanly.
TEST_F(RealWindowTest, AnErrorRaisedByAHandlerShowsAMessageDialogThatEnterCloses)
{
    TProcess probe({ErrorProbePath}, TGallery::Environment(FServer.Name()));
    TRect fail;
    for (std::string line; probe.ReadLine(line, 20s) && line != "layout end";) {
        std::istringstream words(line);
        std::string tag, name;
        int width = 0, height = 0;
        if (words >> tag >> name >> fail.Left >> fail.Top >> width >> height)
            fail = vcl::Bounds(fail.Left, fail.Top, width, height);
    }
    ASSERT_TRUE(WaitForWindow(FServer, "Qorv error probe", true)) << "the probe's window did not show";
    const unsigned long window = std::strtoul(WindowsNamed(FServer, "Qorv error probe").c_str(), nullptr, 10);
    Display* x = FServer.Connection();
    int left = 0, top = 0;
    ::Window child = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1)   // the pointer stays on the button: a second move there would wait for nothing
            PointerTo(FServer, {left + (fail.Left + fail.Right) / 2, top + (fail.Top + fail.Bottom) / 2});
        Press(FServer, 1);
        std::string line;
        ASSERT_TRUE(probe.ReadLine(line, 10s) && line == "clicked") << "the button was not clicked";
        ASSERT_TRUE(WaitForWindow(FServer, "Error", true)) << "no message dialog showed the error";
        TBitmap shot;
        Screenshot(x, shot);
        shot.SaveToFile(OutputDir() + "/RealWindow.error-dialog.png");
        const unsigned long dialog = std::strtoul(WindowsNamed(FServer, "Error").c_str(), nullptr, 10);
        EXPECT_TRUE(RunTool({"xdotool", "windowfocus", "--sync", std::to_string(dialog)}, FServer.Name()));
        EXPECT_TRUE(RunTool({"xdotool", "key", "Return"}, FServer.Name()));
        EXPECT_TRUE(WaitForWindow(FServer, "Error", false)) << "Enter did not close the dialog";
    }
    SendCloseRequest(x, window);
    EXPECT_EQ(probe.Wait(10s), std::optional<int>(0)) << "the probe did not end cleanly";
}

// ---- the orders application

// The orders application in a window on the same sample orders as the demo.
TGallery StartOrders(const TXServer& Server)
{
    return TGallery(Server, {OrdersPath, "--layout"}, "Qorv Calendar orders");
}

// The day after an ISO date ("2024-05-31" -> "2024-06-01").
std::string DayAfter(const std::string& Iso)
{
    int year = 0, month = 0, day = 0;
    EXPECT_EQ(std::sscanf(Iso.c_str(), "%d-%d-%d", &year, &month, &day), 3) << Iso;
    return vcl::DateTimeToIso(vcl::EncodeDate(year, month, day) + 1, vcl::ftDate);
}

// A person picks the third order in the grid, moves its ship date a day on
// with the calendar's arrow and posts it with the navigator: a second
// connection finds the new date on disk.
TEST_F(RealWindowTest, TheOrdersApplicationPostsAShipDateMovedWithTheCalendar)
{
    TGallery orders = StartOrders(FServer);
    ASSERT_TRUE(orders.Ready()) << "the orders application's window did not show";
    const std::string where = " from orders where id = 3";   // the grid shows the orders by number from the first
    const std::string before = ReadOrders("select shipdate" + where);
    ASSERT_EQ(before.size(), 10u) << "order 3 ships on '" << before << "'";
    orders.Click("OrdersGrid.Row3");
    orders.Click("ShipCalendar.NextDay");
    orders.Click("Navigator.Post");
    EXPECT_TRUE(WaitForOrders("select shipdate" + where, DayAfter(before)))
        << "order 3 ships on " << ReadOrders("select shipdate" + where) << ", was " << before;
    orders.RequestClose();
    EXPECT_EQ(orders.Process().Wait(10s), std::optional<int>(0));
}

// A person empties an order's customer and posts: the database refuses the
// order, a message dialog titled "Error" says so, Enter closes it, and the
// order on disk keeps its customer.
TEST_F(RealWindowTest, AnOrderTheDatabaseRefusesShowsAMessageDialogThatEnterCloses)
{
    TGallery orders = StartOrders(FServer);
    ASSERT_TRUE(orders.Ready()) << "the orders application's window did not show";
    const std::string customer = ReadOrders("select customer from orders where id = 2");
    ASSERT_FALSE(customer.empty());
    orders.Click("OrdersGrid.Row2");
    orders.Click("CustomerEdit");
    orders.Focus();
    orders.Keys({"ctrl+a", "BackSpace"});
    orders.Click("Navigator.Post");
    ASSERT_TRUE(WaitForWindow(FServer, "Error", true)) << "no message dialog showed the refusal";
    TBitmap shot;
    Screenshot(FServer.Connection(), shot);
    shot.SaveToFile(OutputDir() + "/RealWindow.orders-refused.png");
    const unsigned long dialog = std::strtoul(WindowsNamed(FServer, "Error").c_str(), nullptr, 10);
    EXPECT_TRUE(RunTool({"xdotool", "windowfocus", "--sync", std::to_string(dialog)}, FServer.Name()));
    EXPECT_TRUE(RunTool({"xdotool", "key", "Return"}, FServer.Name()));
    EXPECT_TRUE(WaitForWindow(FServer, "Error", false)) << "Enter did not close the dialog";
    EXPECT_EQ(ReadOrders("select customer from orders where id = 2"), customer);
    // The refused edit is still there: closing asks first, and No lets it go.
    orders.RequestClose();
    ASSERT_TRUE(WaitForWindow(FServer, "Confirm", true)) << "closing on the edited order did not ask";
    const unsigned long question = std::strtoul(WindowsNamed(FServer, "Confirm").c_str(), nullptr, 10);
    EXPECT_TRUE(RunTool({"xdotool", "windowfocus", "--sync", std::to_string(question)}, FServer.Name()));
    EXPECT_TRUE(RunTool({"xdotool", "key", "n"}, FServer.Name()));
    EXPECT_EQ(orders.Process().Wait(10s), std::optional<int>(0));
    EXPECT_EQ(ReadOrders("select customer from orders where id = 2"), customer);
}

}   // namespace

namespace {

// One run of the designer in a window, on a form file, with where its parts
// are, and the steps a person takes in it.
class TDesignerRun {
public:
    TDesignerRun(const TXServer& Server, const std::string& Form)
        : FServer(Server),
          FWindow(Server, {DesignerPath, "--package", PackagePath, "--form", Form, "--layout"}, "Qorv Designer")
    {
    }

    bool Ready() const { return FWindow.Ready(); }
    TProcess& Process() { return FWindow.Process(); }
    TRect Part(const std::string& Name) const { return FWindow.Child(Name); }
    void RequestClose() { FWindow.RequestClose(); }
    void Keys(const std::vector<std::string>& Keys) { FWindow.Keys(Keys); }
    void Type(const std::string& Text) { FWindow.Type(Text); }
    // A real click at (X, Y) of a part ("Form", "Palette.TTable"); at its centre without X and Y.
    void Click(const std::string& Name, int X = -1, int Y = -1, const std::string& Modifier = "")
    {
        const TRect r = Part(Name);
        const vcl::TPoint origin = FWindow.Origin();
        const int x = origin.X + r.Left + (X < 0 ? r.Width() / 2 : X);
        const int y = origin.Y + r.Top + (Y < 0 ? r.Height() / 2 : Y);
        std::vector<std::string> args{"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y)};
        if (!Modifier.empty())
            args.insert(args.end(), {"keydown", Modifier});
        args.insert(args.end(), {"click", "1"});
        if (!Modifier.empty())
            args.insert(args.end(), {"keyup", Modifier});
        EXPECT_TRUE(RunTool(args, FServer.Name()));
        std::this_thread::sleep_for(100ms);   // the pointer's next press is no double click
    }
    // A component from the palette: its page, its button, then the form at (X, Y).
    void Drop(const std::string& Page, const std::string& ClassName, int X, int Y)
    {
        Click("Tab." + Page);
        Click("Palette." + ClassName);
        Click("Form", X, Y);
    }
    // The inspector shows the one row the filter leaves; a click opens its
    // editor, where the text is typed, or Down steps to the first entry of its list.
    void SetProperty(const std::string& Property, const std::string& Text)
    {
        Click("Filter");
        Keys({"ctrl+a"});
        Type(Property);
        Click("Inspector", 20, 9);
        if (Text.empty()) {
            Keys({"Down"});
        } else {
            Type(Text);
            Keys({"Return"});
        }
    }
    void Save(const std::string& Path)
    {
        Click("FileName");
        Keys({"ctrl+a"});
        Type(Path);
        Click("Save");
    }

private:
    const TXServer& FServer;
    TGallery FWindow;
};

// Waits a few seconds at most for a file to hold every text of Lines.
bool WaitForFileWith(const std::string& Path, const std::vector<std::string>& Lines)
{
    const auto deadline = std::chrono::steady_clock::now() + 8s;
    for (;;) {
        std::string text;
        try {
            text = vcl::ReadFileText(Path);
        } catch (const std::exception&) {
        }
        bool all = !text.empty();
        for (const std::string& line : Lines)
            all = all && text.find(line) != std::string::npos;
        if (all)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
}

// A person builds a small form with the pointer and the keyboard: a table on
// a database, a data source, a grid and a calendar bound to a field; moves
// the calendar with the arrows, undoes and redoes a step; copies the table
// and its data source through the window system's clipboard into a second
// form; each form saved as a person saves it.
TEST_F(RealWindowTest, APersonBuildsAFormInTheDesignerAndCopiesPartOfItIntoAnother)
{
    ASSERT_TRUE(OnPath("xclip")) << "xclip (Debian's xclip) is needed to reach the X clipboard";
    const std::string database = OutputDir() + "/RealWindow.designer-orders.db";
    std::filesystem::remove(database);
    vcl::WriteFileText(database, "");
    vcl::Session().Connection(database)->Execute("create table ORDERS (ID integer primary key, SHIPDATE date)");
    vcl::Session().Connection(database)->Execute("insert into ORDERS (SHIPDATE) values ('2005-03-01'), ('2005-03-09')");
    vcl::Session().CloseDatabases();
    const std::string form = OutputDir() + "/RealWindow.designer-built.txt";
    const std::string second = OutputDir() + "/RealWindow.designer-pasted.txt";
    std::filesystem::remove(form);
    std::filesystem::remove(second);

    TDesignerRun designer(FServer, form);
    ASSERT_TRUE(designer.Ready()) << "the designer's window did not show";
    designer.Drop("Data_Access", "TTable", 352, 16);
    designer.SetProperty("databasename", database);
    designer.SetProperty("tablename", "ORDERS");
    designer.SetProperty("active", "");   // False -> True
    designer.Drop("Data_Access", "TDataSource", 352, 88);
    designer.SetProperty("dataset", "");   // the one table
    designer.Drop("Data_Controls", "TDBGrid", 8, 8);
    designer.SetProperty("datasource", "");
    designer.Drop("QorvComps", "TDBFullCalendarLight", 8, 160);
    designer.SetProperty("datasource", "");
    designer.SetProperty("datafield", "SHIPDATE");
    designer.Save(form);
    ASSERT_TRUE(WaitForFileWith(form, {"object Table1: TTable", "TableName = 'ORDERS'", "Active = True",
                                       "DataSet = Table1", "object DBGrid1: TDBGrid", "DataSource = DataSource1",
                                       "object DBFullCalendarLight1: TDBFullCalendarLight", "DataField = 'SHIPDATE'",
                                       "    Left = 8\n    Top = 160\n"}))
        << vcl::ReadFileText(form);

    designer.Click("Form", 20, 170);   // the calendar, and the keys to the surface
    designer.Keys({"Right", "Right", "ctrl+z"});
    designer.Save(form);
    EXPECT_TRUE(WaitForFileWith(form, {"    Left = 9\n    Top = 160\n"})) << "undone: one step right";
    designer.Click("Form", 20, 170);
    designer.Keys({"ctrl+y"});
    designer.Save(form);
    EXPECT_TRUE(WaitForFileWith(form, {"    Left = 10\n    Top = 160\n"})) << "redone: two steps right";

    const TRect shape = designer.Part("Form");
    designer.Click("Form", 352 + 14, 16 + 14);            // the table's icon
    designer.Click("Form", 352 + 14, 88 + 14, "shift");   // and the data source's
    designer.Keys({"ctrl+c"});
    std::this_thread::sleep_for(300ms);
    const std::optional<std::string> copied = RunTool({"xclip", "-o", "-selection", "clipboard"}, FServer.Name());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->rfind("object Table1: TTable\n", 0), 0u) << *copied;
    EXPECT_NE(copied->find("object DataSource1: TDataSource\n  DataSet = Table1\n"), std::string::npos) << *copied;

    designer.Click("New");   // saved: nothing is asked
    designer.Click("Form", shape.Width() - 10, shape.Height() - 10);
    designer.Keys({"ctrl+v"});
    designer.Save(second);
    EXPECT_TRUE(WaitForFileWith(second, {"object Table1: TTable", "TableName = 'ORDERS'",
                                         "object DataSource1: TDataSource", "DataSet = Table1"}))
        << "the pasted form";
    EXPECT_EQ(vcl::ReadFileText(second).find("DBGrid"), std::string::npos);
    TBitmap shot;
    Screenshot(FServer.Connection(), shot);
    shot.SaveToFile(OutputDir() + "/RealWindow.designer-pasted.png");

    // A change not saved: closing asks; Cancel (Escape) keeps the designer, No (Tab, Enter) ends it.
    const std::string pasted = vcl::ReadFileText(second);
    designer.Click("Form", 352 + 14, 16 + 14);   // the pasted table
    designer.Keys({"Right"});
    for (const std::vector<std::string>& answer : {std::vector<std::string>{"Escape"}, {"Tab", "Return"}}) {
        designer.RequestClose();
        ASSERT_NE(FindWindow(FServer, "Confirm"), 0u) << "no question about the unsaved change";
        designer.Keys(answer);
        if (answer.size() == 1) {
            EXPECT_EQ(designer.Process().Wait(1s), std::nullopt) << "Cancel ended the designer";
        }
    }
    EXPECT_EQ(designer.Process().Wait(10s), std::optional<int>(0));
    EXPECT_EQ(vcl::ReadFileText(second), pasted);   // No: dropped, not saved
    // The form built runs unchanged in the orders application's host, its table on the orders made here.
    const std::string ran = OutputDir() + "/RealWindow.designer-built-in-orders.png";
    std::filesystem::remove(ran);
    TProcess host({OrdersPath, "--form", form, "--png", ran}, TGallery::Environment(FServer.Name()));
    const std::string said = host.ReadAll(20s);
    ASSERT_EQ(host.Wait(20s), std::optional<int>(0)) << said;
    TBitmap picture;
    picture.LoadFromFile(ran);
    EXPECT_EQ(picture.Width(), shape.Width());
    EXPECT_EQ(picture.Height(), shape.Height());
}

}   // namespace
