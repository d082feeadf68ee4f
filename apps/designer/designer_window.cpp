/*
 * Builds the main window of the form designer and ties its parts together: the tool row, the
 * palette, the inspector with its filter, the design surface and the status line. Button commands
 * go to the TFormDesigner, which is held by reference; its callbacks then bring the surface and
 * the inspector up to date. Closing, New and Open first pass through ConfirmDiscard, and failures
 * of file commands end as text in the status line. The window can also save the form as a picture
 * and write the places of its parts as text.
 */
#include "apps/designer/designer_window.h"

#include "apps/designer/host_palette.h"

#include <algorithm>
#include <ostream>

#include "vcl/controls/application.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/colors.h"
#include "vcl/widgets/dialogs.h"
#include "vcl/widgets/label.h"

namespace designer {

using namespace vcl;

namespace {

// Whatever comes back besides yes and no counts as Cancel, so an unclear answer never costs the
// user the form.
TUnsavedAnswer AskWithDialog(const std::string& Question)
{
    switch (MessageDlg(Question, mtConfirmation, mbYesNoCancel)) {
    case mrYes: return TUnsavedAnswer::Save;
    case mrNo: return TUnsavedAnswer::Discard;
    default: return TUnsavedAnswer::Cancel;
    }
}

constexpr int WindowWidth = 960, WindowHeight = 640, ToolHeight = 30, InspectorWidth = 280, StatusHeight = 22,
              FilterHeight = 22;
}   // namespace

TDesignerWindow::TDesignerWindow(TComponent* AOwner, TFormDesigner& Designer) : TForm(AOwner), FDesigner(Designer)
{
    SetCaption("Qorv Designer");
    SetBounds(0, 0, WindowWidth, WindowHeight);
    SetColor(clBtnFace);

    FFileName = new TEdit(this);   // owned: freed with the window
    FFileName->SetParent(this);
    FFileName->SetBounds(4, 4, 360, 22);
    FNew = MakeButton("New", 370);
    FOpen = MakeButton("Open", 436);
    FSave = MakeButton("Save", 502);
    FPng = MakeButton("PNG", 568);
    FNew->SetOnClick([this](TObject*) { NewClick(); });
    FOpen->SetOnClick([this](TObject*) { OpenClick(); });
    FSave->SetOnClick([this](TObject*) { SaveClick(); });
    FPng->SetOnClick([this](TObject*) { PngClick(); });
    MakeGridControls();

    RegisterHostComponents();
    FPalette = new TPaletteBar(this);
    FPalette->SetParent(this);
    FPalette->SetBounds(0, ToolHeight, WindowWidth, TPaletteBar::PaletteHeight);

    // The work area runs from below the palette to the status line, whose top is 640 - 22 = 618.
    // The inspector and the surface both end 2 pixels above it, at 616: the inspector starts 24
    // below top and is 26 shorter than the area.
    const int top = ToolHeight + TPaletteBar::PaletteHeight + 2, bottom = WindowHeight - StatusHeight;
    FFilter = new TEdit(this);
    FFilter->SetParent(this);
    FFilter->SetBounds(2, top, InspectorWidth, FilterHeight);
    FInspector = new TObjectInspector(this, FDesigner);
    FInspector->SetParent(this);
    FInspector->SetBounds(2, top + FilterHeight + 2, InspectorWidth, bottom - top - FilterHeight - 4);
    FFilter->SetOnChange([this](TObject*) { FInspector->SetFilter(FFilter->Text()); });
    FInspector->SetOnMessage([this](const std::string& Text) { ShowStatus(Text); });

    FSurface = new TDesignSurface(this, FDesigner, *FPalette);
    FSurface->SetParent(this);
    FSurface->SetBounds(InspectorWidth + 6, top, WindowWidth - InspectorWidth - 8, bottom - top - 2);
    FSurface->SetOnMessage([this](const std::string& Text) { ShowStatus(Text); });

    FStatus = new TPanel(this);
    FStatus->SetParent(this);
    FStatus->SetBounds(0, bottom, WindowWidth, StatusHeight);
    FStatus->SetBevelOuter(bvLowered);
    FStatus->SetAlignment(taLeftJustify);

    // These callbacks use the surface, the inspector and the status line, and capture this; the
    // destructor has to take each of them back.
    FDesigner.SetOnSelectionChanged([this] {
        FSurface->SelectionChanged();
        FInspector->Refresh();
    });
    // The text is kept as well as shown, because OpenClick writes its own message over the status
    // line and appends the warning to it.
    FDesigner.SetOnWarning([this](const std::string& Message) {
        FWarning = "warning: " + Message;
        ShowStatus(FWarning);
    });
    FDesigner.SetOnFormReplaced([this] { FormReplaced(); });
    FOnAskToSave = AskWithDialog;
    // caNone keeps the window open when the user cancels or the save did not succeed.
    SetOnClose([this](TObject*, TCloseAction& Action) {
        if (!ConfirmDiscard())
            Action = caNone;
    });
    FDesigner.SetOnModified([this] {
        FSurface->ComponentsChanged();
        FInspector->Refresh();
    });
    if (!FDesigner.Form())
        FDesigner.NewForm();
    // Called directly so that a designer handed over with a form already in it gets that form
    // shown too.
    FormReplaced();
}

// The callbacks go first, since they point into this window and detaching the form must not call
// back into it. The form itself is only hidden, not freed.
TDesignerWindow::~TDesignerWindow()
{
    // The form is the designer's: it leaves the surface before the surface goes.
    FDesigner.SetOnSelectionChanged({});
    FDesigner.SetOnModified({});
    FDesigner.SetOnWarning({});
    FDesigner.SetOnFormReplaced({});
    FDesigner.Embed(nullptr, 0, 0);
    if (FDesigner.Form())
        FDesigner.Form()->Hide();
}

// Each control gets its value from the designer before its handler is set, so filling it in does
// not write back to the designer. A check box would otherwise fire OnClick from SetChecked.
void TDesignerWindow::MakeGridControls()
{
    auto* label = new TLabel(this);   // owned: freed with the window
    label->SetParent(this);
    label->SetCaption("Grid");
    label->SetBounds(640, 8, 28, 16);
    FGridSize = new TSpinEdit(this);
    FGridSize->SetParent(this);
    FGridSize->SetBounds(670, 4, 52, 22);
    FGridSize->SetMinValue(1);
    FGridSize->SetMaxValue(64);
    FGridSize->SetValue(FDesigner.GridSize());
    FGridSize->SetOnChange([this](TObject*) { FDesigner.SetGridSize(FGridSize->Value()); });
    FSnap = new TCheckBox(this);
    FSnap->SetParent(this);
    FSnap->SetBounds(730, 6, 64, 18);
    FSnap->SetCaption("Snap");
    FSnap->SetChecked(FDesigner.SnapToGrid());
    FSnap->SetOnClick([this](TObject*) { FDesigner.SetSnapToGrid(FSnap->Checked()); });
}

// The buttons are panels 62 wide; callers place them 66 apart, which leaves gaps of 4 pixels.
TPanel* TDesignerWindow::MakeButton(const std::string& Caption, int Left)
{
    auto* button = new TPanel(this);   // owned: freed with the window
    button->SetParent(this);
    button->SetBounds(Left, 3, 62, 24);
    button->SetCaption(Caption);
    return button;
}

void TDesignerWindow::FormReplaced()
{
    FSurface->FormChanged();
    FInspector->Refresh();
}

void TDesignerWindow::ShowStatus(const std::string& Text)
{
    FStatus->SetCaption(Text.empty() ? std::string() : " " + Text);
}

// True when the current form may be dropped: it has no changes, the user gave them up, or they
// were saved.
bool TDesignerWindow::ConfirmDiscard()
{
    if (!FDesigner.IsModified())
        return true;
    const TUnsavedAnswer answer = FOnAskToSave("Save changes to " + FDesigner.Form()->Name() + "?");
    if (answer == TUnsavedAnswer::Cancel)
        return false;
    if (answer == TUnsavedAnswer::Save) {
        SaveClick();
        // SaveClick catches its errors and returns nothing, so the modified flag tells whether the
        // save worked. After a failed save the form still counts as modified and the caller stops.
        return !FDesigner.IsModified();
    }
    return true;
}

void TDesignerWindow::NewClick()
{
    if (!ConfirmDiscard())
        return;
    FDesigner.NewForm();
    ShowStatus("new form");
}

void TDesignerWindow::OpenClick()
{
    const std::string path = FFileName->Text();
    if (!ConfirmDiscard())
        return;
    try {
        // Cleared so that a warning from an earlier file is not reported with this one. If loading
        // warns more than once, the last warning is the one appended.
        FWarning.clear();
        FDesigner.OpenFile(path);
        ShowStatus("opened " + path + (FWarning.empty() ? "" : "; " + FWarning));
    } catch (const std::exception& e) {
        ShowStatus(e.what());
    }
}

void TDesignerWindow::SaveClick()
{
    const std::string path = FFileName->Text();
    try {
        FDesigner.SaveToFile(path);
        ShowStatus("saved " + path);
    } catch (const std::exception& e) {
        ShowStatus(e.what());
    }
}

void TDesignerWindow::PngClick()
{
    std::string path = FFileName->Text();
    // Cuts the extension only when no '/' follows the last dot: "forms/main.txt" gives
    // "forms/main.png", while "v1.2/main" keeps its folder and gives "v1.2/main.png".
    if (const size_t dot = path.rfind('.'); dot != std::string::npos && path.find('/', dot) == std::string::npos)
        path.erase(dot);
    path += ".png";
    try {
        SaveFormPicture(path);
        ShowStatus("saved " + path);
    } catch (const std::exception& e) {
        ShowStatus(e.what());
    }
}

// Paints the whole window into a bitmap and cuts the form's rectangle out of it. The selection is
// copied beforehand and put back as soon as the painting is done.
void TDesignerWindow::SaveFormPicture(const std::string& Path)
{
    // The grab handles lie over the form: none while it is pictured.
    const TSelection selection = FDesigner.Selection();
    FDesigner.Select(nullptr);
    TBitmap window;
    PaintTo(window);
    FDesigner.SetSelection(selection);
    const TForm* form = FDesigner.Form();
    const TPoint origin = form->ClientToScreen({0, 0});
    const TPoint windowOrigin = ClientToScreen({0, 0});
    TBitmap picture;
    picture.SetSize(form->Width(), form->Height());
    for (int y = 0; y < form->Height(); ++y)
        for (int x = 0; x < form->Width(); ++x) {
            // Turns a form pixel into a window pixel through screen coordinates: with the form at
            // (386, 200) and the window at (100, 50), pixel (0, 0) is read from (286, 150).
            const int wx = origin.X - windowOrigin.X + x, wy = origin.Y - windowOrigin.Y + y;
            // The picture has the full size of the form, which may reach past the window; pixels
            // out there have no source and are not copied.
            if (wx >= 0 && wy >= 0 && wx < window.Width() && wy < window.Height())
                picture.Surface().At(x, y) = window.Surface().At(wx, wy);
        }
    picture.SaveToFile(Path);
}

}   // namespace designer

namespace designer {

// Writes one line per part, "layout name x y width height", relative to the window's client area;
// the New button gives "layout New 370 3 62 24". The designer must have a form, as its control is
// used without a check.
void TDesignerWindow::WriteLayout(std::ostream& Out)
{
    const TPoint client = ClientToScreen({0, 0});
    const auto write = [&](const std::string& Name, const TControl* Control, TRect R) {
        const TPoint at = Control->ClientToScreen({R.Left, R.Top});
        Out << "layout " << Name << ' ' << at.X - client.X << ' ' << at.Y - client.Y << ' ' << R.Width() << ' '
            << R.Height() << '\n';
    };
    const std::pair<const char*, TControl*> parts[] = {{"FileName", FFileName}, {"New", FNew},
                                                       {"Open", FOpen},         {"Save", FSave},
                                                       {"Filter", FFilter},     {"Inspector", FInspector},
                                                       {"Surface", FSurface},   {"Form", FDesigner.Form()}};
    for (const auto& [name, control] : parts)
        write(name, control, control->ClientRect());
    // The loop below makes each page active in turn to ask for its button rectangles, so the
    // user's page is remembered here and restored afterwards.
    const int shown = FPalette->ActivePage();
    for (int page = 0; page < FPalette->PageCount(); ++page) {
        std::string name = FPalette->PageName(page);
        // Fields are separated by spaces, so a page name must not contain one: "Page One" becomes
        // "Page_One".
        std::replace(name.begin(), name.end(), ' ', '_');
        write("Tab." + name, FPalette, FPalette->TabRect(page));
        FPalette->SetActivePage(page);
        for (int i = 1; i < FPalette->ButtonCount(); ++i)
            if (FPalette->ButtonPage(i) == FPalette->PageName(page))
                write("Palette." + FPalette->ButtonClass(i)->Name(), FPalette, FPalette->ButtonRect(i));
    }
    FPalette->SetActivePage(shown);
    // The closing line tells a reader that the list is complete, and std::endl flushes it so that
    // the reader need not wait.
    Out << "layout end" << std::endl;
}

}   // namespace designer
