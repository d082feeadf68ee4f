/*
 * Checks that a component tree turns into form text and back without loss, and that bad text
 * raises an error at the right line. Test types are first given type information and registered as
 * classes with named properties, since text names are matched to setters through that
 * registration. Each test then builds a tree in code or reads one from text and compares
 * properties, messages or the text written again. Setters append to Calls and Loaded appends to
 * LoadedLog, two shared logs that reveal the order and the loading state in which the reader
 * works. The fixture registers the classes and empties both logs before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/filer.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/classes/string_list.h"
#include "vcl/classes/typinfo.h"

using namespace vcl;

namespace {

// The enumerators count up from 0 and must stay in the order of the names given to
// TTypeInfo::Enumeration below, because those names are matched by position: knRaised is 2, the
// third name.
enum class TKnob { knNone, knLowered, knRaised };
// The identifiers used in form text differ from these enumerators: dSun is written as SunDay and
// dSat as SaturDay, as the name list below gives them.
enum TDay { dSun, dMon, dTue, dWed, dThu, dFri, dSat };

// A set of TDay held as one bit per day, bit number equal to the enumerator. {dSun, dSat} gives 1
// | 64 = 65, and an empty list gives 0. Seven days fit the eight bits; a TDay with a value above 7
// would be cut off by the cast to uint8_t.
class TDays {
public:
    TDays() = default;
    TDays(std::initializer_list<TDay> Days)
    {
        // The shift and the OR are done in int, so the result is cast back to the field's type.
        // Naming a day twice sets the same bit again and changes nothing.
        for (TDay d : Days)
            FBits = static_cast<uint8_t>(FBits | (1u << d));
    }
    uint8_t Bits() const { return FBits; }
    static TDays FromBits(uint8_t Bits)
    {
        TDays days;
        days.FBits = Bits;
        return days;
    }
    friend bool operator==(TDays, TDays) = default;

private:
    uint8_t FBits = 0;
};

}   // namespace

namespace vcl {
// A specialization has to be declared in the namespace of its primary template, hence the break in
// the unnamed namespace. It must also come before RegisterTestClasses, whose Property calls work
// with these types.
template <>
struct TTypeInfoOf<TKnob> {
    static const TTypeInfo* Get()
    {
        static const TTypeInfo info = TTypeInfo::Enumeration("TKnob", {"knNone", "knLowered", "knRaised"});
        return &info;
    }
};
// Placed ahead of the specialization for TDays, whose Get calls this one to learn the names of the
// elements.
template <>
struct TTypeInfoOf<TDay> {
    static const TTypeInfo* Get()
    {
        static const TTypeInfo info = TTypeInfo::Enumeration("TDay", {"SunDay", "MonDay", "TuesDay", "WednesDay",
                                                                      "ThursDay", "FriDay", "SaturDay"});
        return &info;
    }
};
template <>
struct TTypeInfoOf<TDays> {
    static const TTypeInfo* Get()
    {
        // The set's description points at the element type's description, so both must outlive
        // every use; as function statics they last until the program ends.
        static const TTypeInfo info = TTypeInfo::Set("TDays", TTypeInfoOf<TDay>::Get());
        return &info;
    }
};
}   // namespace vcl

namespace {

// An integer type with names for some of its values, as TColor has.
const TTypeInfo* TintInfo()
{
    // Two callbacks translate between numbers and names. The first returns false for a number
    // without a name, and the number itself is then written: 1 becomes tnRed, while 42 stays 42.
    static const TTypeInfo info = TTypeInfo::Integer(
        "TTint",
        [](int64_t Value, std::string& Ident) {
            Ident = Value == 1 ? "tnRed" : Value == 2 ? "tnBlue" : "";
            return !Ident.empty();
        },
        [](const std::string& Ident, int64_t& Value) {
            // Zero doubles as the mark for an unknown name, which works because no name here
            // stands for 0. A name such as tnGreen thus returns false, and the read fails.
            Value = SameIdent(Ident, "tnRed") ? 1 : SameIdent(Ident, "tnBlue") ? 2 : 0;
            return Value != 0;
        });
    return &info;
}

// One setter call, with the loading state as it was at the moment of the call rather than after
// the read.
struct TSetterCall {
    std::string Component;
    std::string Property;
    bool Loading;
};
// Kept outside the classes because the reader creates the components itself, so a test has no
// chance to hand them a log.
std::vector<TSetterCall> Calls;
std::vector<std::string> LoadedLog;

// A sub-object stored as `Font.Name = ...`, with binary data of its own.
class TFontLike : public TPersistent {
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    int Size() const { return FSize; }
    void SetSize(int Value) { FSize = Value; }
    std::vector<uint8_t> Data;

    // Data is no registered property; it reaches the file through this hook. The first function
    // takes the bytes read, the second supplies the bytes to write, and the last argument says
    // whether there is anything to write, so an empty Data leaves no Font.Data line.
    void DefineProperties(TFiler* Filer) override
    {
        Filer->DefineBinaryProperty(
            "Data", [this](const std::vector<uint8_t>& Bytes) { Data = Bytes; }, [this] { return Data; },
            !Data.empty());
    }

private:
    // These starting values must equal the defaults registered for Name and Size. If they drifted
    // apart, a value left out of the text as a default would come back as something else.
    std::string FName = "Arial";
    int FSize = 8;
};

// One property of each kind. It is also a container, as a panel is: the
// components whose parent it is are written inside it.
class TThing : public TComponent {
public:
    explicit TThing(TComponent* AOwner) : TComponent(AOwner) {}

    int Count() const { return FCount; }
    // The comma operator makes Note run before the assignment, as in the other setters of this
    // class, so the log has an entry for each call even when the value stays the same.
    void SetCount(int Value) { Note("Count"), FCount = Value; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool Value) { Note("Flag"), FFlag = Value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double Value) { Note("Ratio"), FRatio = Value; }
    double When() const { return FWhen; }
    void SetWhen(double Value) { Note("When"), FWhen = Value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { Note("Caption"), FCaption = Value; }
    TKnob Knob() const { return FKnob; }
    void SetKnob(TKnob Value) { Note("Knob"), FKnob = Value; }
    TDays Days() const { return FDays; }
    void SetDays(TDays Value) { Note("Days"), FDays = Value; }
    int Tint() const { return FTint; }
    void SetTint(int Value) { Note("Tint"), FTint = Value; }
    // Registered without a setter: text can change the font's own properties through Font.Name,
    // but assigning to Font itself is refused as read-only.
    TFontLike* Font() { return &FFont; }
    TStrings* Items() { return &FItems; }
    TThing* Buddy() const { return FBuddy; }
    void SetBuddy(TThing* Value) { Note("Buddy"), FBuddy = Value; }
    const TNotifyEvent& OnPing() const { return FOnPing; }
    void SetOnPing(TNotifyEvent Value) { Note("OnPing"), FOnPing = std::move(Value); }

    // The state is sampled before the inherited Loaded runs, so the log shows how the component
    // stood when the call arrived. An entry reads "Thing1 buddy=Thing2" if the reference was
    // already resolved, and " not loading" would betray a call made too late.
    void Loaded() override
    {
        const bool loading = ComponentState().Contains(csLoading);
        LoadedLog.push_back(Name() + (loading ? "" : " not loading") + (FBuddy ? " buddy=" + FBuddy->Name() : ""));
        TComponent::Loaded();
    }
    // The parent decides where a component is nested in the text and is separate from its owner,
    // which decides its lifetime. Setting it stores a plain pointer and does not change ownership.
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* Value) override { FParent = Value; }
    // Adds the components whose parent is this one to those the inherited method reports. The
    // search goes through Root's list because nested components are owned by the root: Thing3
    // belongs to the form, yet is reported by Box.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override
    {
        TComponent::GetChildren(Proc, Root);
        for (int i = 0; i < Root->ComponentCount(); ++i) {
            if (Root->Components(i)->GetParentComponent() == this)
                Proc(Root->Components(i));
        }
    }

private:
    void Note(const char* Property)
    {
        Calls.push_back(TSetterCall{Name(), Property, ComponentState().Contains(csLoading)});
    }

    int FCount = 0;
    bool FFlag = false;
    double FRatio = 0;
    double FWhen = 0;
    std::string FCaption;
    TKnob FKnob = TKnob::knNone;
    // Registered without a default, like Flag and When, so it is written even when untouched. That
    // is why Box in the golden text still has Days = [SunDay, SaturDay].
    TDays FDays{dSun, dSat};
    int FTint = 0;
    TFontLike FFont;
    TStringList FItems;
    TThing* FBuddy = nullptr;
    TNotifyEvent FOnPing;
    TComponent* FParent = nullptr;
};

// The root class of the tests, with two methods that events can name. FormPing has the signature
// OnPing expects; Measure takes an extra int, so binding it to OnPing must fail.
class TTestForm : public TThing {
public:
    using TThing::TThing;
    std::vector<TObject*> Pings;
    void FormPing(TObject* Sender) { Pings.push_back(Sender); }
    void Measure(TObject* /*Sender*/, int /*Width*/) {}
};

// Registers the classes once per process: the initializer of a function static runs on the first
// call, and later calls from SetUp find it done. The order of the Property calls is also the order
// in which the golden text lists the properties, so moving one changes the expected output.
void RegisterTestClasses()
{
    static const bool done = [] {
        RegisterClass<TFontLike, TPersistent>("TFontLike")
            .Property("Name", &TFontLike::Name, &TFontLike::SetName, "Arial")
            .Property("Size", &TFontLike::Size, &TFontLike::SetSize, 8);
        // A last argument that is a value is the default, and a property equal to it is left out
        // of the text. When and Tint pass their type information explicitly, as their C++ types
        // alone would make them a plain double and a plain int.
        RegisterClass<TThing, TComponent>("TThing")
            .Property("Count", &TThing::Count, &TThing::SetCount, 0)
            .Property("Flag", &TThing::Flag, &TThing::SetFlag)
            .Property("Ratio", &TThing::Ratio, &TThing::SetRatio, 0.0)
            .Property("When", TypeInfoDateTime(), &TThing::When, &TThing::SetWhen)
            .Property("Caption", &TThing::Caption, &TThing::SetCaption, "")
            .Property("Knob", &TThing::Knob, &TThing::SetKnob, TKnob::knNone)
            .Property("Days", &TThing::Days, &TThing::SetDays)
            .Property("Tint", TintInfo(), &TThing::Tint, &TThing::SetTint, 0)
            .Property("Font", &TThing::Font, nullptr)
            .Property("Items", &TThing::Items, nullptr)
            .Property("Buddy", &TThing::Buddy, &TThing::SetBuddy)
            .Property("OnPing", &TThing::OnPing, &TThing::SetOnPing);
        RegisterClass<TTestForm, TThing>("TTestForm")
            .Method("FormPing", &TTestForm::FormPing)
            .Method("Measure", &TTestForm::Measure);
        return true;
    }();
    (void)done;
}

class FormFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        Calls.clear();
        LoadedLog.clear();
    }

    // Gives null both when Root owns no component of that name and when the one found is not a
    // TThing, so callers that dereference the result check it first.
    static TThing* Thing(TComponent* Root, const char* Name)
    {
        return dynamic_cast<TThing*>(Root->FindComponent(Name));
    }
};

// Every kind of value, a forward reference (Thing1 -> Thing2), an event
// bound by name, a nested container, and the defaults left out.
const char* const GoldenText = R"(object Form1: TTestForm
  Flag = True
  When = 45292.75
  Caption = 'It''s'#13#10'ünï'
  Days = [SunDay, SaturDay]
  Font.Name = 'Courier New'
  object Thing1: TThing
    Count = -7
    Flag = False
    Ratio = 0.1
    When = 0.0
    Days = []
    Tint = tnRed
    Items.Strings = (
      'a'
      'b c')
    Buddy = Thing2
    OnPing = FormPing
  end
  object Thing2: TThing
    Flag = False
    When = 0.0
    Knob = knRaised
    Days = [MonDay]
    Tint = 42
    Font.Size = 12
    Font.Data = {
      00FF10}
  end
  object Box: TThing
    Flag = False
    When = 0.0
    Days = [SunDay, SaturDay]
    object Thing3: TThing
      Flag = False
      When = 0.0
      Days = [SunDay, SaturDay]
      Buddy = Form1
    end
  end
end
)";

// Builds the golden tree by hand, so the writer is tested without the reader. Properties still at
// their registered default, such as Count = 0 on Thing2, must not show up in the text.
TEST_F(FormFileTest, WriterStoresWhatDiffersFromTheDefaults)
{
    auto form = std::make_unique<TTestForm>(nullptr);
    form->SetName("Form1");
    form->SetFlag(true);
    form->SetWhen(45292.75);
    form->SetCaption("It's\r\nünï");
    form->Font()->SetName("Courier New");
    auto* thing1 = new TThing(form.get());
    thing1->SetName("Thing1");
    auto* thing2 = new TThing(form.get());
    thing2->SetName("Thing2");
    auto* box = new TThing(form.get());
    box->SetName("Box");
    auto* thing3 = new TThing(form.get());
    thing3->SetName("Thing3");
    // Changes the nesting but not the owner: Thing3 stays in the form's component list and is
    // written inside Box.
    thing3->SetParentComponent(box);

    thing1->SetCount(-7);
    thing1->SetRatio(0.1);
    // An empty set differs from the initial {dSun, dSat} and has to be written as [], or reading
    // would bring the two days back.
    thing1->SetDays({});
    thing1->SetTint(1);
    // Comma text with a quoted part yields two items, a and b c; the quotes do not belong to the
    // item.
    thing1->Items()->SetCommaText("a,\"b c\"");
    thing1->SetBuddy(thing2);
    // Binding by name lets the writer put OnPing = FormPing in the text; the form is the object
    // whose method is called.
    BindEvent(thing1, "OnPing", form.get(), "FormPing");
    thing2->SetKnob(TKnob::knRaised);
    thing2->SetDays({dMon});
    thing2->SetTint(42);
    thing2->Font()->SetSize(12);
    thing2->Font()->Data = {0x00, 0xFF, 0x10};
    thing2->SetOnPing([](TObject*) {});   // bound in code, by no name: not written
    thing3->SetBuddy(form.get());

    EXPECT_EQ(WriteComponentToText(form.get()), GoldenText);
}

// Writing the tree again covers every stored property at once; the checks after it cover what text
// cannot show, such as owners, parents, pointers and calls.
TEST_F(FormFileTest, ReaderRebuildsTheComponentsThatWriteTheSameTextAgain)
{
    std::unique_ptr<TComponent> root = ReadComponentFromText(GoldenText);
    auto* form = dynamic_cast<TTestForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(WriteComponentToText(form), GoldenText);

    TThing* thing1 = Thing(form, "Thing1");
    TThing* thing2 = Thing(form, "Thing2");
    TThing* thing3 = Thing(form, "Thing3");
    ASSERT_TRUE(thing1 && thing2 && thing3);
    // Thing1, Thing2, Box and Thing3: the nested one counts too, as the root owns all the
    // components read with it.
    EXPECT_EQ(form->ComponentCount(), 4);
    EXPECT_EQ(thing1->Buddy(), thing2);   // declared after the reference
    EXPECT_EQ(thing3->Buddy(), form);
    EXPECT_EQ(thing3->GetParentComponent(), Thing(form, "Box"));
    EXPECT_EQ(thing1->GetParentComponent(), form);
    EXPECT_EQ(form->Caption(), "It's\r\nünï");
    EXPECT_EQ(thing2->Font()->Data, (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
    ASSERT_TRUE(thing1->OnPing());
    thing1->OnPing()(thing1);
    // The handler ran on the form although the event belongs to Thing1, so the name was looked up
    // in the root, and the sender was passed through.
    EXPECT_EQ(form->Pings, (std::vector<TObject*>{thing1}));

    // Loaded: root first, then in reading order, each still loading and
    // with its references resolved; no component is loading afterwards.
    EXPECT_EQ(LoadedLog,
              (std::vector<std::string>{"Form1", "Thing1 buddy=Thing2", "Thing2", "Box", "Thing3 buddy=Form1"}));
    for (TComponent* c : {static_cast<TComponent*>(form), static_cast<TComponent*>(thing1),
                          static_cast<TComponent*>(thing2), static_cast<TComponent*>(thing3)}) {
        EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name();
        EXPECT_FALSE(c->ComponentState().Contains(csReading)) << c->Name();
    }
    // Without this check an empty log would let the loop below pass without testing anything.
    ASSERT_FALSE(Calls.empty());
    for (const TSetterCall& call : Calls)
        EXPECT_TRUE(call.Loading) << call.Component << "." << call.Property;
}

// Count is given twice and both calls reach the setter in order, so the last value, 4, wins. Buddy
// stands third in the text but is set after U has been created and filled. The entries carry the
// names T and U, so a component is named before its properties are set.
TEST_F(FormFileTest, PropertiesAreSetInTheOrderWrittenAndReferencesLast)
{
    const char* text = R"(object T: TThing
  Caption = 'x'
  Count = 3
  Buddy = U
  Flag = True
  Count = 4
  object U: TThing
    Count = 1
  end
end
)";
    std::unique_ptr<TComponent> root = ReadComponentFromText(text);
    std::vector<std::string> order;
    for (const TSetterCall& call : Calls)
        order.push_back(call.Component + "." + call.Property);
    EXPECT_EQ(order, (std::vector<std::string>{"T.Caption", "T.Count", "T.Flag", "T.Count", "U.Count", "T.Buddy"}));
    EXPECT_EQ(dynamic_cast<TThing*>(root.get())->Count(), 4);
}

TEST_F(FormFileTest, StringsKeepQuotesControlCharactersAndUtf8)
{
    struct Case {
        std::string Value;
        const char* Literal;
    };
    // Checked both ways, by quoting the value and by reading the literal. A quote inside is
    // doubled, so two quotes become six characters with the outer pair. Control characters become
    // # and their decimal code, while UTF-8 text stays as it is. The value with a NUL passes its
    // length, 3 + 1 + 3 = 7, because a plain C string would end at the NUL.
    const Case cases[] = {
        {"", "''"},
        {"It's", "'It''s'"},
        {"''", "''''''"},
        {"\r\n", "#13#10"},
        {"a\tb", "'a'#9'b'"},
        {"\x7F", "#127"},
        {"Grüße, 東京", "'Grüße, 東京'"},
        {std::string("nul\0end", 7), "'nul'#0'end'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Literal);
        EXPECT_EQ(QuoteString(c.Value), c.Literal);
        std::unique_ptr<TComponent> root = ReadComponentFromText(std::string("object T: TThing\n  Caption = ") +
                                                                 c.Literal + "\nend\n");
        EXPECT_EQ(dynamic_cast<TThing*>(root.get())->Caption(), c.Value);
    }
    struct Read {
        const char* Literal;
        const char* Value;
    };
    // Literals that are tested for reading alone. A number after # is a Unicode code point,
    // decimal or hexadecimal with $, so #233 and #$E9 are both é, and it is turned into UTF-8. A
    // plus sign joins pieces across a line break.
    const Read reads[] = {
        {"#233", "é"},
        {"#$E9'!'", "é!"},
        {"#26481#20140", "東京"},
        {"'long ' +\n    'text'", "long text"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.Literal);
        std::unique_ptr<TComponent> root = ReadComponentFromText(std::string("object T: TThing\n  Caption = ") +
                                                                 r.Literal + "\nend\n");
        EXPECT_EQ(dynamic_cast<TThing*>(root.get())->Caption(), r.Value);
    }
}

// The values include signed zero, the smallest subnormal, numbers beyond the exact integers of a
// double, and both infinities, where a format with too few digits or a lost sign would show.
TEST_F(FormFileTest, FloatsReadBackToTheSameBits)
{
    const double values[] = {0.1,
                             1.0 / 3,
                             1e300,
                             -0.0,
                             5e-324,
                             38416.5,
                             -2.5e-10,
                             123456789012345678.0,
                             1e21,
                             2.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double value : values) {
        const std::string text = FormatFloat(value);
        SCOPED_TRACE(text);
        std::unique_ptr<TComponent> root = ReadComponentFromText("object T: TThing\n  When = " + text + "\nend\n");
        const double back = dynamic_cast<TThing*>(root.get())->When();
        // Compares bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0);
    }
    // NaN is tested apart, by isnan, since its bits may differ from one NaN to another.
    std::unique_ptr<TComponent> root = ReadComponentFromText(
        "object T: TThing\n  When = " + FormatFloat(std::numeric_limits<double>::quiet_NaN()) + "\nend\n");
    EXPECT_TRUE(std::isnan(dynamic_cast<TThing*>(root.get())->When()));
    EXPECT_EQ(FormatFloat(2.0), "2.0");   // a float looks like one
}

// Each fault stands on line 7, inside the second child, after the first
// child and a root reference to it have been read.
const char* const FaultTemplate = R"(object Form1: TTestForm
  Buddy = Thing1
  object Thing1: TThing
    Count = 1
  end
  object Thing2: TThing
    @
  end
end
)";

// Each fault is read twice: as a new tree, to check the message, and into an existing form, to
// check that the failed read is undone.
TEST_F(FormFileTest, MalformedFilesRaiseAtTheirLineAndLeaveNothingBehind)
{
    struct Case {
        const char* Fault;
        const char* Message;
    };
    const Case cases[] = {
        {"Count 5", "line 7: expected '=' after Count but found '5'"},
        {"Count = ", "line 8: expected a value but found 'end'"},
        {"Colr = 1", "line 7: unknown property 'Colr' of TThing"},
        {"Font.Colr = 1", "line 7: unknown property 'Colr' of TFontLike"},
        {"Count.Size = 1", "line 7: property 'Count' of TThing has no properties"},
        {"Knob = knBogus", "line 7: invalid value for property 'Knob' of TThing: 'knBogus' is no TKnob value"},
        {"Days = [SunDay, Someday]", "line 7: invalid value for property 'Days' of TThing: 'Someday' is no element"},
        {"Count = 'abc'", "line 7: invalid value for property 'Count' of TThing: expected an integer but found a"},
        {"Count = 99999999999", "line 7: invalid value for property 'Count' of TThing: 99999999999 is out of range"},
        {"Tag = 99999999999999999999", "line 7: bad number 99999999999999999999"},
        {"Flag = Yes", "line 7: invalid value for property 'Flag' of TThing: 'Yes' is no Boolean value"},
        {"Tint = tnGreen", "line 7: invalid value for property 'Tint' of TThing: 'tnGreen' is no TTint value"},
        {"Items.Strings = 'x'", "line 7: invalid value for property 'Strings' of TStringList: expected a list"},
        {"Font = Thing1", "line 7: invalid value for property 'Font' of TThing: property Font is read-only"},
        {"Caption = 'open", "line 7: unterminated string"},
        {"Font.Data = {0F0}", "line 7: odd number of hex digits in binary data"},
        {"OnPing = NoSuchMethod", "line 7: unknown method 'NoSuchMethod' of TTestForm"},
        {"OnPing = Measure", "line 7: invalid value for property 'OnPing' of TThing: a handler of type"},
        {"Buddy = Nobody", "line 7: unknown component 'Nobody' for property 'Buddy'"},
        {"Buddy = Form1.Thing1", "line 7: unknown component 'Form1.Thing1' for property 'Buddy'"},
        {"object X: TNoSuch end", "line 7: unknown class 'TNoSuch'"},
        {"object X: TStringList end", "line 7: class TStringList cannot be created by name"},
        {"object Thing1: TThing end", "line 7: A component named Thing1 already exists"},
        {"object Inner: TThing", "line 1: missing 'end' of object Form1"},
        {"Count = 1 ?", "line 7: unexpected character '?'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        std::string text = FaultTemplate;
        text.replace(text.find('@'), 1, c.Fault);
        try {
            ReadComponentFromText(text);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test; several expected messages above stop before the end of the real one.
            EXPECT_EQ(e.Message().rfind(c.Message, 0), 0u) << e.Message();
        }

        // Into an existing root: what the read created is gone, what was
        // there stays, and no reference points at a freed component.
        TTestForm form(nullptr);
        auto* keep = new TThing(&form);
        keep->SetName("Keep");
        EXPECT_THROW(ReadComponentInto(&form, text), EReadError);
        // Keep was there before the read and must be the sole survivor; Thing1 and Thing2 came
        // from the text.
        EXPECT_EQ(form.ComponentCount(), 1);
        EXPECT_EQ(form.Components(0), keep);
        EXPECT_EQ(form.Buddy(), nullptr);
        EXPECT_FALSE(form.ComponentState().Contains(csLoading));
        EXPECT_FALSE(form.ComponentState().Contains(csReading));
    }
}

// The object passed in must be of the class the text names or a descendant of it, and the text
// must hold one root object and nothing after it.
TEST_F(FormFileTest, TheRootMustBeTheClassTheTextNamesAndStandAlone)
{
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"object F: TTestForm\nend\n", "line 1: a TThing cannot be read from an object of class TTestForm"},
        {"object T: TThing\nend\nend\n", "line 3: text after the end of the root object"},
        {"\n\nthing T: TThing\nend\n", "line 3: expected 'object' but found 'thing'"},
        {"", "line 1: expected 'object' but found the end of the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TThing root(nullptr);
        try {
            ReadComponentInto(&root, c.Text);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    TTestForm form(nullptr);   // a descendant of the class named is fine
    ReadComponentInto(&form, "object Main: TThing\n  Count = 2\nend\n");
    EXPECT_EQ(form.Name(), "Main");
    EXPECT_EQ(form.Count(), 2);
    // The log covers the whole test, so this also shows that none of the failed reads got as far
    // as calling Loaded.
    EXPECT_EQ(LoadedLog, (std::vector<std::string>{"Main"}));
}

// With an owner the result is a plain pointer that the owner frees, where the tests without one
// receive a unique_ptr.
TEST_F(FormFileTest, ComponentReadWithAnOwnerBelongsToIt)
{
    TComponent owner(nullptr);
    TComponent* read = ReadComponentFromText("object T: TThing\n  object U: TThing\n  end\nend\n", &owner);
    EXPECT_EQ(read->Owner(), &owner);
    EXPECT_EQ(read->ComponentCount(), 1);   // U belongs to the root it was read with
    EXPECT_THROW(ReadComponentFromText("object T: TThing\n  Colr = 1\nend\n", &owner), EReadError);
    // Still the one component from the first read: the failed one was taken out of the owner
    // again.
    EXPECT_EQ(owner.ComponentCount(), 1);
}

// Text edited by hand need not look like the writer's output: list items may share a line, element
// names match in any case, and hex digits may be mixed in case and split by blanks or line breaks.
TEST_F(FormFileTest, ListsAndSetsReadInTheirLooserForms)
{
    std::unique_ptr<TComponent> root = ReadComponentFromText(
        "object T: TThing\n  Items.Strings = ( 'a' 'b' )\n  Days = [ sunday,SATURDAY ]\n  Tint = tnBlue\n"
        "  Font.Data = { 0a 0B\n  FF }\nend\n");
    auto* thing = dynamic_cast<TThing*>(root.get());
    EXPECT_EQ(thing->Items()->CommaText(), "a,b");
    EXPECT_EQ(thing->Days(), (TDays{dSun, dSat}));
    EXPECT_EQ(thing->Tint(), 2);
    EXPECT_EQ(thing->Font()->Data, (std::vector<uint8_t>{0x0A, 0x0B, 0xFF}));
}

}   // namespace
