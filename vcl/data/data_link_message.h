#pragma once
// CM_GETDATALINK: how a data-aware control hands out its data link, so that
// a container of such controls (a grid of records, a form's navigator) can
// reach the link without knowing the control's class. The control answers
// in its Dispatch:
//   case CM_GETDATALINK: SetDataLinkResult(Message, FDataLink); break;
#include "vcl/controls/control.h"
#include "vcl/controls/messages.h"

namespace vcl {

class TDataLink;

enum : UINT { CM_GETDATALINK = CM_BASE + 57 };

inline void SetDataLinkResult(TMessage& Message, TDataLink* Link)
{
    Message.Result = reinterpret_cast<LRESULT>(Link);
}

// For a control's Dispatch: answers CM_GETDATALINK with Link; true when
// the message was that one.
inline bool AnswerDataLink(TMessage& Message, TDataLink* Link)
{
    if (Message.Msg != CM_GETDATALINK)
        return false;
    SetDataLinkResult(Message, Link);
    return true;
}

// The link a control hands out; nullptr for a control that has none.
inline TDataLink* GetDataLink(TControl* Control)
{
    return reinterpret_cast<TDataLink*>(Control->Perform(CM_GETDATALINK));
}

}   // namespace vcl
