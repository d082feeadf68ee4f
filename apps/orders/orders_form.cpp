#include "apps/orders/orders_form.h"

#include "apps/shared/calendar_parts.h"
#include "cldr/db/dbq_full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "vcl/classes/form_reader.h"
#include "vcl/controls/application.h"
#include "vcl/data/data_source.h"
#include "vcl/data/dataset.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/dbctrls/dbctrls_classes.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/widgets/dialogs.h"

namespace orders {

namespace {

using namespace vcl;

std::unique_ptr<TForm> ReadForm(const std::string& FormFile)
{
    cldr::RegisterPackageClasses();
    RegisterDBControlsClasses();
    std::unique_ptr<TComponent> read = FormFile.empty() ? ReadComponentFromText(OrdersFormText)
                                                        : ReadComponentFromFile(FormFile);
    if (!dynamic_cast<TForm*>(read.get()))
        throw EReadError((FormFile.empty() ? "orders.dfm" : FormFile) + " holds a " + read->ClassName() +
                         ", not a form");
    return std::unique_ptr<TForm>(static_cast<TForm*>(read.release()));
}

// On a server the tables open in the background, so that the form shows at
// once and its grid fills when the rows come; a failure then reaches the
// application's exception handler, as one in an event would. A SQLite file
// opens at once.
void OpenDataSets(TForm& Form, const std::string& Database)
{
    const bool server = IsPostgreSQLAddress(Database);
    for (int i = 0; i < Form.ComponentCount(); ++i) {
        auto* dataSet = dynamic_cast<TDataSet*>(Form.Components(i));
        if (!dataSet || dataSet->Active())
            continue;
        auto* table = dynamic_cast<TTable*>(dataSet);
        if (!server || !table) {
            dataSet->Open();
            continue;
        }
        table->SetOnFetched([](TObject*, const EDatabaseError* Error) {
            if (Error)
                Application()->HandleException(*Error);
        });
        table->OpenInBackground();
    }
}

// Closing the window with an edited order asks first:
//   Yes    -> posted, the window closes; a refused post keeps it, saying why
//   No     -> the edit given up, the window closes
//   Cancel -> the window stays, the edit with it
// An edit that wrote nothing is given up without asking.
bool MayCloseWith(TDataSet* Orders)
{
    if (!Orders || (Orders->State() != dsEdit && Orders->State() != dsInsert))
        return true;
    Orders->UpdateRecord();   // what an edit box holds and has not handed in yet
    if (!Orders->Modified()) {
        Orders->Cancel();
        return true;
    }
    switch (MessageDlg("Save changes to the order?", mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        try {
            Orders->Post();
            return true;
        } catch (const EDatabaseError& e) {
            MessageDlg(e.Message(), mtError, {mbOK});
            return false;
        }
    case mrNo: Orders->Cancel(); return true;
    default: return false;
    }
}

// The calendars' parts are named (for scripts and tests) and their arrows
// tell what they do; the busy days shown are those of the current order's
// month, asked in the background when the database is a server.
void BindEvents(TForm& Form, const std::string& Database)
{
    Form.SetShowHint(true);
    for (int i = 0; i < Form.ComponentCount(); ++i)
        if (auto* calendar = dynamic_cast<cldr::TFullCalendarAncestor*>(Form.Components(i)))
            apps::NameCalendarParts(*calendar);
    auto* source = dynamic_cast<TDataSource*>(Form.FindComponent("OrdersSource"));
    if (source)
        Form.SetOnClose(
            [source](TObject*, TCloseAction& Action) { Action = MayCloseWith(source->DataSet()) ? caHide : caNone; });
    auto* busy = dynamic_cast<cldr::TDBQFullCalendarLight*>(Form.FindComponent("BusyCalendar"));
    if (!source || !busy)
        return;
    if (!IsPostgreSQLAddress(Database))
        busy->SetQueryMode(cldr::qmWait);   // the form file asks in the background, for a server
    source->SetOnDataChange([source, busy](TObject*, TField*) {
        const TField* shipDate = source->DataSet() ? source->DataSet()->FindField("shipdate") : nullptr;
        if (shipDate && !shipDate->IsNull())
            busy->SetDate(shipDate->AsDateTime());
    });
}

}   // namespace

std::unique_ptr<TForm> CreateOrdersForm(const std::string& Database, const std::string& FormFile)
{
    Session().AddAlias(OrdersAlias, Database);   // before the read: a calendar asks for its days when loaded
    std::unique_ptr<TForm> form = ReadForm(FormFile);
    BindEvents(*form, Database);
    OpenDataSets(*form, Database);
    return form;
}

}   // namespace orders
