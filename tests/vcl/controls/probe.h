#pragma once
// A windowed control for tests: keeps every message that reaches its window
// procedure, and can run a hook on each before the inherited procedure.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "vcl/controls/custom_control.h"
#include "vcl/controls/messages.h"

class TProbe : public vcl::TCustomControl {
public:
    TProbe(vcl::TWinControl* Parent, const vcl::TRect& Bounds, const std::string& Name = "")
        : vcl::TCustomControl(Parent)
    {
        if (!Name.empty())
            SetName(Name);
        SetBoundsRect(Bounds);
        SetParent(Parent);
    }

    std::vector<vcl::TMessage> Received;
    std::function<void(vcl::TMessage&)> Hook;

    int Count(vcl::UINT Msg) const
    {
        return static_cast<int>(
            std::count_if(Received.begin(), Received.end(), [Msg](const vcl::TMessage& m) { return m.Msg == Msg; }));
    }
    // The last message of that kind (an empty one when none came).
    vcl::TMessage Last(vcl::UINT Msg) const
    {
        for (auto it = Received.rbegin(); it != Received.rend(); ++it) {
            if (it->Msg == Msg)
                return *it;
        }
        return {};
    }

    void WndProc(vcl::TMessage& Message) override
    {
        Received.push_back(Message);
        if (Hook)
            Hook(Message);
        vcl::TCustomControl::WndProc(Message);
    }
};
