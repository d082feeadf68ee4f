#pragma once
// TDBNavigator: a row of buttons that move through and change the records
// of a data source. Each button is enabled when its action can be done now:
//   button     action                     enabled while the data set is open and
//   nbFirst    First                      not at its first record (Bof false)
//   nbPrior    Prior                      likewise
//   nbNext     Next                       not past its last record (Eof false)
//   nbLast     Last                       likewise
//   nbInsert   Insert                     may be modified
//   nbDelete   Delete, after "Delete      may be modified and holds a record
//              record?" when ConfirmDelete
//   nbEdit     Edit                       may be modified, in browse mode
//   nbPost     Post                       in edit or insert mode
//   nbCancel   Cancel                     likewise
//   nbRefresh  Refresh                    in browse mode
// VisibleButtons chooses the buttons shown; they share the width, in the
// order above. Each button has a hint ("First record", "Prior record",
// "Next record", "Last record", "Insert record", "Delete record", "Edit
// record", "Post edit", "Cancel edit", "Refresh data"), shown while the
// navigator's ShowHint holds. A click fires BeforeAction, does the action and then fires
// OnClick (the form file's "OnClick"), both with the button; a disabled
// button does nothing. An action that fails raises, as the data set does.
#include <cstdint>
#include <functional>

#include "vcl/classes/set.h"
#include "vcl/classes/typinfo.h"
#include "vcl/controls/custom_control.h"
#include "vcl/data/data_source.h"

namespace vcl {

enum TNavigateBtn : uint8_t {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
using TNavButtonSet = TSet<TNavigateBtn, 10>;
inline constexpr TNavButtonSet AllNavButtons{nbFirst,  nbPrior, nbNext, nbLast,   nbInsert,
                                             nbDelete, nbEdit,  nbPost, nbCancel, nbRefresh};
using TNavClick = std::function<void(TObject* Sender, TNavigateBtn Button)>;

class TDBNavigator : public TCustomControl {
public:
    explicit TDBNavigator(TComponent* AOwner);
    ~TDBNavigator() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TNavButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TNavButtonSet Value);
    // Whether Delete asks first (a message dialog; OK deletes).
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool Value) { FConfirmDelete = Value; }

    // What a click on the button does, whether or not it is shown.
    void BtnClick(TNavigateBtn Button);
    bool ButtonEnabled(TNavigateBtn Button) const;
    // Where a shown button is, in client coordinates (empty for a hidden one).
    TRect ButtonRect(TNavigateBtn Button) const;

    const TNavClick& OnNavClick() const { return FOnNavClick; }
    void SetOnNavClick(TNavClick Value) { FOnNavClick = std::move(Value); }
    const TNavClick& BeforeAction() const { return FBeforeAction; }
    void SetBeforeAction(TNavClick Value) { FBeforeAction = std::move(Value); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Dispatch(TMessage& Message) override;
    void WMSize(TMessage& Message) override;

private:
    class TNavLink;
    class TNavButton;
    friend class TNavLink;

    // Places the shown buttons side by side and hides the others.
    void LayoutButtons();
    // Enables each button as the data set's state allows.
    void UpdateButtons();
    void DoAction(TNavigateBtn Button);

    TNavLink* FDataLink = nullptr;   // owned
    TNavButton* FButtons[10] = {};   // owned children, by TNavigateBtn
    TNavButtonSet FVisibleButtons = AllNavButtons;
    bool FConfirmDelete = true;
    TNavClick FOnNavClick;
    TNavClick FBeforeAction;
};

template <>
struct TTypeInfoOf<TNavigateBtn> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TNavButtonSet> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TNavClick> {
    static const TTypeInfo* Get();
};

// Registers TDBNavigator with its published properties once.
void RegisterDBNavigatorClasses();

}   // namespace vcl
