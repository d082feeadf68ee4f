#include "vcl/controls/size_constraints.h"

#include <algorithm>

namespace vcl {

int TSizeConstraints::Constrain(int Value, int Min, int Max)
{
    if (Max > 0)
        Value = std::min(Value, Max);
    return std::max(Value, Min);
}

void TSizeConstraints::Change(int& Field, int Value)
{
    Value = std::max(Value, 0);
    if (Value == Field)
        return;
    Field = Value;
    if (FOnChange)
        FOnChange(this);
}

void TSizeConstraints::Assign(const TPersistent* Source)
{
    const auto* other = dynamic_cast<const TSizeConstraints*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    const bool changed = FMinWidth != other->FMinWidth || FMinHeight != other->FMinHeight ||
                         FMaxWidth != other->FMaxWidth || FMaxHeight != other->FMaxHeight;
    FMinWidth = other->FMinWidth;
    FMinHeight = other->FMinHeight;
    FMaxWidth = other->FMaxWidth;
    FMaxHeight = other->FMaxHeight;
    if (changed && FOnChange)
        FOnChange(this);
}

}   // namespace vcl
