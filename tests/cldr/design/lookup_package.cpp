// A package module for the designer's tests: a component that names a
// lookup table and one of its date fields, as the query-highlighted
// calendar does, with the package's lookup-field editor registered for it.
// It lets the host's tests choose a LookUpField from the editor's list on a
// real table.
#include "cldr/design/qlook_field_property.h"
#include "vcl/data/table.h"
#include "vcl/designer/package_format.h"
#include "vcl/designer/registry.h"

namespace {

class TLookUpSample : public vcl::TComponent {
public:
    using TComponent::TComponent;
    ~TLookUpSample() override { SetLookUpTable(nullptr); }

    vcl::TTable* LookUpTable() const { return FLookUpTable; }
    void SetLookUpTable(vcl::TTable* Value)
    {
        if (FLookUpTable)
            FLookUpTable->RemoveFreeNotification(this);
        FLookUpTable = Value;
        if (FLookUpTable)
            FLookUpTable->FreeNotification(this);
    }
    const std::string& LookUpField() const { return FLookUpField; }
    void SetLookUpField(const std::string& Value) { FLookUpField = Value; }

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == vcl::TOperation::opRemove && AComponent == FLookUpTable)
            FLookUpTable = nullptr;
    }

private:
    vcl::TTable* FLookUpTable = nullptr;
    std::string FLookUpField;
};

const vcl::TPackageUnit Units[] = {{"lookupsample", nullptr, nullptr}};
const vcl::TPackageUnitTable UnitTable{1, Units};
vcl::TRegistrationGroup Group = 0;

} // namespace

extern "C" {

const vcl::TPackageUnitTable* GetPackageInfoTable()
{
    return &UnitTable;
}

void Initialize() {}

void Register()
{
    if (Group != 0)
        return;
    Group = vcl::BeginRegistrationGroup(&Group);
    vcl::RegisterClass<TLookUpSample, vcl::TComponent>("TLookUpSample")
        .Property("LookUpTable", &TLookUpSample::LookUpTable, &TLookUpSample::SetLookUpTable,
                  static_cast<vcl::TTable*>(nullptr))
        .Property("LookUpField", &TLookUpSample::LookUpField, &TLookUpSample::SetLookUpField, std::string());
    vcl::RegisterComponents("Samples", {vcl::ClassInfoOf<TLookUpSample>()});
    vcl::RegisterPropertyEditor(vcl::TypeInfoString(), vcl::ClassInfoOf<TLookUpSample>(), "LookUpField",
                                vcl::EditorClass<cldr::TQLookFieldProperty>("TQLookFieldProperty"));
    vcl::EndRegistrationGroup(Group);
}

void Finalize()
{
    if (Group != 0) {
        vcl::UnregisterGroup(Group);
        Group = 0;
    }
}

} // extern "C"
