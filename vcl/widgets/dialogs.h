#pragma once
// Message dialogs: a modal form with an icon for the kind of message, the
// text (wrapped when it is wide) and a row of buttons, centred over the
// active form (or the screen). The first of OK, Yes or the first button is
// the default (Enter) and has the focus; Cancel, else No, else OK, is the
// cancel button (Escape). Closing the window answers mrCancel.
//   kind            caption         icon
//   mtWarning       "Warning"       yellow triangle with "!"
//   mtError         "Error"         red disc with "X"
//   mtInformation   "Information"   blue disc with "i"
//   mtConfirmation  "Confirm"       blue disc with "?"
//   mtCustom        the main form's caption, no icon
// The dialog's children are named: "Image", "Message", and each button by
// its kind ("OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore",
// "All", "NoToAll", "YesToAll").
#include <cstdint>
#include <memory>
#include <string>

#include "vcl/classes/set.h"
#include "vcl/controls/form.h"

namespace vcl {

enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll };
using TMsgDlgButtons = TSet<TMsgDlgBtn, 10>;

inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// The dialog, laid out and hidden: for a caller that changes it before
// ShowModal. Buttons empty: OK alone.
std::unique_ptr<TForm> CreateMessageDialog(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// Shows the dialog modally; returns the chosen button's result (mrYes, mrOk ...).
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// Msg with an OK button, under the main form's caption.
void ShowMessage(const std::string& Msg);

// Makes an error dialog the application's way to show an exception that no
// OnException takes (TApplication::ShowException). RegisterWidgetsClasses
// does it.
void UseMessageDialogForErrors();

}   // namespace vcl
