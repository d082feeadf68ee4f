#pragma once
// TDBText: a label that shows one field of a data source, by DisplayFormat
// (field_format.h; empty: the field's own text), empty for null and while
// there is no field. It never writes. Unlike a label it keeps the size it
// is given (AutoSize off) and shows an & as it stands.
#include <string>

#include "vcl/data/data_source.h"
#include "vcl/data/field_data_link.h"
#include "vcl/widgets/label.h"

namespace vcl {

class TDBText : public TLabel {
public:
    explicit TDBText(TComponent* AOwner);
    ~TDBText() override;

    const std::string& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& Value);
    TField* Field() const { return FDataLink->Field(); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Dispatch(TMessage& Message) override;

private:
    void DataChange();

    TFieldDataLink* FDataLink = nullptr;   // owned
    std::string FDisplayFormat;
};

// Registers TDBText with its published properties once.
void RegisterDBTextClasses();

}   // namespace vcl
