// Which editor serves a property, the palette, and registration groups
// taken back.
#include <gtest/gtest.h>

#include "tests/vcl/designer/sample_components.h"
#include "vcl/designer/prop_kinds.h"
#include "vcl/designer/registry.h"

using namespace vcl;
using namespace sample;

namespace {

// Editor classes told apart by name only.
class TEditorA : public TStringProperty {
    using TStringProperty::TStringProperty;
};

// The tests register one editor class under many names, so the name given here is what EditorOf
// returns and what shows which registration was chosen.
TPropertyEditorClass Named(const std::string& Name)
{
    auto editor = EditorClass<TEditorA>(Name);
    return editor;
}

// A class registered only for one test, inside the test's group.
class TScratch : public TSample {
public:
    using TSample::TSample;
};

// A test body registers inside the fixture's group and TearDown takes the whole group back, so one
// test's editors do not reach the next.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the group opens. The sample classes are registered once per process, so if
        // the group recorded them, TearDown would take them back and no later test could get them
        // again.
        RegisterSampleClasses();
        Group = BeginRegistrationGroup();
    }
    void TearDown() override
    {
        EndRegistrationGroup(Group);
        UnregisterGroup(Group);
    }
    static std::string EditorOf(const TClassInfo* Class, const std::string& Property)
    {
        // Class goes in twice: to find the property, which may be inherited, and as the class
        // being edited. TSampleChild's Caption was published by TSample, yet registrations for the
        // child still count.
        return GetEditorClass(Class->FindProperty(Property), Class).Name;
    }
    TRegistrationGroup Group = 0;
};

TEST_F(RegistryTest, TheMostSpecificRegistrationWins)
{
    const TClassInfo* sample = ClassInfoOf<TSample>();
    const TClassInfo* child = ClassInfoOf<TSampleChild>();
    RegisterPropertyEditor(TypeInfoString(), nullptr, "", Named("AnyString"));
    RegisterPropertyEditor(TypeInfoString(), nullptr, "Caption", Named("AnyCaption"));
    // An empty property name covers the string properties of TSample and its descendants, which is
    // why it also answers for Name on the child.
    RegisterPropertyEditor(TypeInfoString(), sample, "", Named("SampleString"));
    RegisterPropertyEditor(TypeInfoString(), child, "Caption", Named("ChildCaption"));
    RegisterPropertyEditor(TypeInfoDateTime(), sample, "When", Named("SampleWhen"));
    RegisterPropertyEditor(TypeInfoDouble(), nullptr, "When", Named("DoubleWhen"));   // another type: never

    struct Case {
        const TClassInfo* Class;
        const char* Property;
        const char* Editor;
    };
    // The child's Caption matches all four string registrations, and the one for its own class
    // wins. TSample's Caption matches the first three, and SampleString wins although AnyCaption
    // names the property.
    const Case cases[] = {
        {child, "Caption", "ChildCaption"},                               // nearest class and named
        {sample, "Caption", "SampleString"},                              // a class beats a name
        {child, "Name", "SampleString"},                                  // an ancestor's class registration
        {ClassInfoOf<TSampleRoot>(), "Name", "TComponentNameProperty"},   // TComponent beats no class
        {child, "When", "SampleWhen"},                                    // TDateTime is not Double
        {sample, "Ratio", "TFloatProperty"},                              // nothing registered: the kind's
        {sample, "Tint", "TColorProperty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class->Name() + "." + c.Property);
        EXPECT_EQ(EditorOf(c.Class, c.Property), c.Editor);
    }
    // On a tie the later registration wins.
    RegisterPropertyEditor(TypeInfoString(), sample, "", Named("LaterSampleString"));
    EXPECT_EQ(EditorOf(sample, "Caption"), "LaterSampleString");
}

TEST_F(RegistryTest, ClassTypedPropertiesMatchAncestorClasses)
{
    const TClassInfo* sample = ClassInfoOf<TSample>();
    RegisterPropertyEditor(TTypeInfoOf<TComponent*>::Get(), nullptr, "", Named("AnyComponent"));
    EXPECT_EQ(EditorOf(sample, "Buddy"), "AnyComponent");   // TSample* is a TComponent*
    RegisterPropertyEditor(TTypeInfoOf<TSample*>::Get(), nullptr, "", Named("SampleRef"));
    EXPECT_EQ(EditorOf(sample, "Buddy"), "SampleRef");   // the exact type is nearer
}

TEST_F(RegistryTest, GroupTakesBackItsClassesPaletteAndEditors)
{
    // Taken before the inner group opens, so that equal counts after UnregisterGroup show the
    // registry back at its old size.
    const size_t classesBefore = RegisteredClasses().size();
    const size_t editorsBefore = RegisteredPropertyEditors().size();
    // Opened while the fixture's group is still open, so what is registered up to its end is
    // recorded in both.
    const TRegistrationGroup inner = BeginRegistrationGroup();
    RegisterClass<TScratch, TSample>("TScratch");
    RegisterComponents("Scratch", {ClassInfoOf<TScratch>(), ClassInfoOf<TSample>()});
    RegisterComponents("Scratch", {ClassInfoOf<TScratch>()});   // already there: keeps its place
    RegisterPropertyEditor(TypeInfoString(), ClassInfoOf<TScratch>(), "Caption", Named("ScratchCaption"));
    EndRegistrationGroup(inner);

    using K = TRegistrationRecord::TKind;
    const auto records = RegistrationRecords(inner);
    // One class, two palette entries and one editor make four; the repeated RegisterComponents
    // call adds no record. A failed ASSERT stops here, before the lines below index up to 3.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].Kind, K::Class);
    EXPECT_EQ(records[0].Class->Name(), "TScratch");
    EXPECT_EQ(records[1].Kind, K::Component);
    EXPECT_EQ(records[1].Page, "Scratch");
    EXPECT_EQ(records[2].Class->Name(), "TSample");
    EXPECT_EQ(records[3].Kind, K::PropertyEditor);
    EXPECT_EQ(records[3].Editor.PropertyName, "Caption");
    EXPECT_EQ(records[3].Editor.EditorClass.Name, "ScratchCaption");
    EXPECT_EQ(RegistrationRecords(Group).size(), 4u);   // the outer group saw them too

    UnregisterGroup(inner);
    EXPECT_EQ(GetClass("TScratch"), nullptr);
    EXPECT_EQ(FindClassInfo(typeid(TScratch)), nullptr);
    EXPECT_EQ(RegisteredClasses().size(), classesBefore);
    EXPECT_EQ(RegisteredPropertyEditors().size(), editorsBefore);
    const auto pages = PalettePages();
    // The page goes with its last entry. TSample loses its place on it but stays a registered
    // class, since it was registered outside the group.
    EXPECT_EQ(std::find(pages.begin(), pages.end(), "Scratch"), pages.end());
    EXPECT_TRUE(RegistrationRecords(Group).empty());   // nothing left for the outer group to take back

    // The class can come again, as after a package is loaded again.
    const TRegistrationGroup again = BeginRegistrationGroup();
    EXPECT_NO_THROW((RegisterClass<TScratch, TSample>("TScratch")));
    EndRegistrationGroup(again);
    UnregisterGroup(again);
}

TEST_F(RegistryTest, AParentClassCannotGoBeforeItsDescendants)
{
    // TSampleChild is still registered with TSample as its parent, so the call is refused, and the
    // next line checks that the refusal left TSample in place.
    EXPECT_THROW(UnregisterClass(ClassInfoOf<TSample>()), EComponentError);
    EXPECT_NE(GetClass("TSample"), nullptr);
}

TEST_F(RegistryTest, PaletteRefusesClassesItCannotCreate)
{
    EXPECT_THROW(RegisterComponents("Bad", {nullptr}), EComponentError);
    EXPECT_THROW(RegisterComponents("Bad", {FindClassInfo(typeid(TPersistent))}), EComponentError);
    const auto pages = PalettePages();
    // A refused call must not leave an empty page behind.
    EXPECT_EQ(std::find(pages.begin(), pages.end(), "Bad"), pages.end());
}

}   // namespace
