#include "apps/demo/gallery.h"

#include <cmath>
#include <string>
#include <vector>

#include "apps/orders/orders_form.h"
#include "apps/shared/calendar_parts.h"
#include "apps/shared/sample_orders.h"
#include "cldr/cldr.h"
#include "vcl/data/data_source.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/widgets/button.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/menus.h"

namespace demo {

namespace {

using namespace vcl;
using cldr::TCalendarLighted;
using cldr::TDBFullCalendarLight;
using cldr::TDBQFullCalendarLight;
using cldr::TFullCalendarLight;

// Lines the log keeps: a gallery left running does not grow without end.
constexpr int MaxLogLines = 200;

// The gallery: one self-fitting calendar at three sizes, the lighted grid
// alone and a log. A click on a day lights it or puts it out; every move of
// a calendar's date is logged.
class TGalleryForm : public TForm {
public:
    TGalleryForm(TDateTime Today, const std::string& OrdersDatabase) : TForm(nullptr)
    {
        SetCaption("Qorv Calendar gallery");
        SetShowHint(true);
        MakeCalendarMenu(Today);
        // Three columns; each calendar takes the width its font needs, so
        // the next column starts where it ends.
        constexpr int gap = 8, height = 330;
        auto* large = Calendar("Calendar", gap, gap, 100, height, Today);
        const int middle = large->Left() + large->Width() + gap;
        auto* medium = Calendar("MediumCalendar", middle, gap, 100, 226, Today);
        FLog = Child<TMemo>("Log", middle, medium->Top() + medium->Height() + gap, medium->Width(),
                            height - medium->Height() - gap);
        FLog->SetReadOnly(true);
        const int right = middle + medium->Width() + gap;
        auto* small = Calendar("SmallCalendar", right, gap, 100, 160, Today);
        FGrid = Child<TCalendarLighted>("Grid", right, small->Top() + small->Height() + gap, small->Width(),
                                        height - small->Height() - gap);
        FGrid->SetCalendarDate(Today);
        FGrid->SetOnDateClick([this](TObject*, TDateTime Date, TMouseButton Button) {
            if (Button == mbLeft)   // a right click opens the menu and leaves the day as it is
                ToggleDay(*FGrid, Date);
        });
        FGridShown = FGrid->CalendarDate();
        FGrid->SetOnChange([this](TObject*) {   // also fired by a change of the lighted days
            if (FGrid->CalendarDate() == FGridShown)
                return;
            FGridShown = FGrid->CalendarDate();
            Log("Grid shows " + FormatDateTime("d mmmm yyyy", FGridShown));
        });
        SetBounds(0, 0, right + small->Width() + gap,
                  height + 2 * gap + OrdersRow(OrdersDatabase, Today, gap, height + 2 * gap));
        const TDateParts today = DecodeDate(Today);
        for (int day : {3, 11, 12, 17, 24}) {
            const TDateTime lit = EncodeDate(today.Year, today.Month, day);
            for (TFullCalendarLight* calendar : FCalendars)
                calendar->AddDate(lit);
            FGrid->AddDate(lit);
        }
        Log("Click a day to light it or put it out.");
        Log("Type a date and press Enter to go there.");
        // The orders window closes first, so that an edit there is asked about.
        SetOnClose([this](TObject*, TCloseAction& Action) {
            if (FOrdersForm && FOrdersForm->Visible()) {
                FOrdersForm->Close();
                if (FOrdersForm->Visible())
                    Action = caNone;
            }
        });
    }

private:
    // The row of the orders below the others: the busy days, the chosen
    // order's ship date and the list of orders; gives the row's height.
    int OrdersRow(const std::string& Database, TDateTime Today, int Gap, int Top)
    {
        constexpr int rowHeight = 226;
        apps::MakeSampleOrders(Database, Today);
        FOrders = new TTable(this);   // owned: freed with the form
        FOrders->SetName("Orders");
        FOrders->SetDatabaseName(Database);
        FOrders->SetTableName("orders");
        FOrders->Open();
        auto* source = new TDataSource(this);
        source->SetName("OrdersSource");
        source->SetDataSet(FOrders);

        auto* busy = Child<TDBQFullCalendarLight>("OrdersCalendar", Gap, Top, 100, rowHeight);
        apps::NameCalendarParts(*busy);
        // A server may be far away: its months are asked without freezing the window.
        busy->SetQueryMode(IsPostgreSQLAddress(Database) ? cldr::qmBackground : cldr::qmWait);
        busy->SetLookUpTable(FOrders);
        busy->SetLookUpField("shipdate");
        busy->SetDate(Today);
        const int shipLeft = busy->Left() + busy->Width() + Gap;
        auto* ship = Child<TDBFullCalendarLight>("ShipCalendar", shipLeft, Top, 100, rowHeight);
        apps::NameCalendarParts(*ship);
        const int listLeft = ship->Left() + ship->Width() + Gap;
        FOrderList = Child<TComboBox>("OrderList", listLeft, Top, 300, 24);
        FOrderList->SetStyle(csDropDownList);
        FOrderList->SetDropDownCount(12);
        int first = -1;   // the first order that ships on or after Today
        for (FOrders->First(); !FOrders->Eof(); FOrders->Next()) {
            const TField* shipDate = FOrders->FieldByName("shipdate");
            if (first < 0 && !shipDate->IsNull() && shipDate->AsDateTime() >= std::floor(Today))
                first = FOrderList->Items()->Count();
            FOrderList->Items()->Add(OrderText());
        }
        FOrderList->SetOnChange([this](TObject*) { ShowOrder(FOrderList->ItemIndex()); });
        auto* openOrders = Child<TButton>("OpenOrders", listLeft, Top + FOrderList->Height() + Gap, 220, 28);
        openOrders->SetCaption("Open the &orders application");
        openOrders->SetOnClick([this, Database](TObject*) { OpenOrders(Database); });
        ShowOrder(first < 0 ? 0 : first);
        ship->SetDataSource(source);
        ship->SetDataField("shipdate");
        ship->SetOnChange([this, ship](TObject*) {
            if (FOrders->State() == dsEdit)
                Log("Order " + FOrders->FieldByName("id")->AsString() +
                    (ship->DateEmpty() ? " has no ship date now"
                                       : " now ships " + FormatDateTime("d mmmm yyyy", ship->Date())));
        });
        return rowHeight + Gap;
    }

    // The orders application's form on the same orders, made on the first
    // click; a later click shows it again once it was closed.
    void OpenOrders(const std::string& Database)
    {
        if (!FOrdersForm)
            FOrdersForm = orders::CreateOrdersForm(Database);
        FOrdersForm->Show();
    }

    // The list's line for the current order; its ship date is null once a person empties it.
    std::string OrderText() const
    {
        const TField* shipDate = FOrders->FieldByName("shipdate");
        return "Order " + FOrders->FieldByName("id")->AsString() + ", " + FOrders->FieldByName("customer")->AsString() +
               (shipDate->IsNull() ? ", no ship date" : ", ships " + shipDate->AsString());
    }

    // Makes the order at Index (0-based) the current record, after posting a
    // changed ship date of the one before, whose line then tells it.
    void ShowOrder(int Index)
    {
        if (Index < 0 || FOrders->IsEmpty())
            return;
        if (FOrders->State() == dsEdit) {
            const int posted = FOrders->RecNo() - 1;
            FOrders->Post();
            FOrderList->Items()->SetStrings(posted, OrderText());
        }
        FOrderList->SetItemIndex(Index);
        FOrders->First();
        FOrders->MoveBy(Index);
    }

    template <class T>
    T* Child(const std::string& Name, int Left, int Top, int Width, int Height)
    {
        auto* control = new T(this);   // owned: freed with the form
        control->SetName(Name);
        control->SetParent(this);
        // A calendar may settle on a width other than the one passed here, so callers read Left
        // and Width back from the control to place the next one.
        control->SetBounds(Left, Top, Width, Height);
        return control;
    }

    TFullCalendarLight* Calendar(const std::string& Name, int Left, int Top, int Width, int Height, TDateTime Today)
    {
        auto* calendar = Child<TFullCalendarLight>(Name, Left, Top, Width, Height);
        apps::NameCalendarParts(*calendar);
        calendar->SetPopupMenu(FCalendarMenu);
        calendar->SetDate(Today);
        FShown[FCalendars.size()] = calendar->Date();
        const size_t index = FCalendars.size();
        calendar->SetOnChange([this, calendar, index](TObject*) {
            if (calendar->Date() == FShown[index])
                return;   // the first paint's change, or one that went nowhere
            FShown[index] = calendar->Date();
            Log(calendar->Name() + " shows " + FormatDateTime("d mmmm yyyy", calendar->Date()));
        });
        calendar->SetOnDateClick([this, calendar](TObject*, TDateTime Date, TMouseButton Button) {
            if (Button == mbLeft)   // a right click opens the menu and leaves the day as it is
                ToggleDay(*calendar, Date);
        });
        FCalendars.push_back(calendar);
        return calendar;
    }

    // The calendars' right-click menu: back to today, hints on or off.
    void MakeCalendarMenu(TDateTime Today)
    {
        FCalendarMenu = new TPopupMenu(this);   // owned: freed with the form
        FCalendarMenu->SetName("CalendarMenu");
        auto* today = new TMenuItem(this);
        today->SetCaption("&Today");
        today->SetOnClick([this, Today](TObject*) {
            for (TFullCalendarLight* calendar : FCalendars) {
                if (calendar->ContainsControl(FCalendarMenu->PopupComponent()))
                    calendar->SetDate(Today);
            }
        });
        auto* line = new TMenuItem(this);
        line->SetCaption("-");
        auto* hints = new TMenuItem(this);
        hints->SetCaption("Show &hints");
        hints->SetChecked(true);
        hints->SetOnClick([this, hints](TObject*) {
            hints->SetChecked(!hints->Checked());
            SetShowHint(hints->Checked());
        });
        for (TMenuItem* item : {today, line, hints})
            FCalendarMenu->Items()->Add(item);
    }

    template <class TLighted>
    void ToggleDay(TLighted& Target, TDateTime Day)
    {
        // Read before the list changes, because the log line needs the old state. Only Target
        // changes; the other calendars keep their own lit days.
        const bool lit = Target.DateIsInList(Day);
        if (lit)
            Target.RemoveDate(Day);
        else
            Target.AddDate(Day);
        Log(DateToStr(Day) + (lit ? " put out" : " lighted"));
    }

    // The oldest line goes before the newest comes, so the newest stays in view.
    void Log(const std::string& Line)
    {
        if (FLog->Lines()->Count() >= MaxLogLines)
            FLog->Lines()->Delete(0);
        FLog->Lines()->Add(Line);
    }

    std::vector<TFullCalendarLight*> FCalendars;
    TPopupMenu* FCalendarMenu = nullptr;
    TDateTime FShown[3] = {};
    TCalendarLighted* FGrid = nullptr;
    TDateTime FGridShown = 0;
    TMemo* FLog = nullptr;
    TTable* FOrders = nullptr;
    TComboBox* FOrderList = nullptr;
    std::unique_ptr<TForm> FOrdersForm;
};

}   // namespace

std::unique_ptr<TForm> CreateGalleryForm(TDateTime Today, const std::string& OrdersDatabase)
{
    return std::make_unique<TGalleryForm>(Today,
                                          OrdersDatabase.empty() ? apps::DefaultOrdersDatabase() : OrdersDatabase);
}

TComponent* GalleryChild(const TForm& Gallery, const std::string& Path)
{
    const TComponent* at = &Gallery;
    size_t begin = 0;
    for (;;) {
        const size_t dot = Path.find('.', begin);
        // Each round looks up one segment inside the component found by the round before. For
        // "Calendar.NextMonth" the dot is at 8, so "Calendar" is found first, begin becomes 9, and
        // "NextMonth" is then sought among that calendar's parts.
        at = at->FindComponent(Path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
        if (!at || dot == std::string::npos)
            return const_cast<TComponent*>(at);
        begin = dot + 1;
    }
}

}   // namespace demo
