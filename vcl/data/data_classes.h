#pragma once
// The data layer's published classes: TTable, TQuery and TDataSource live in
// form files with their published properties (a source's DataSet names a
// table or query of the same form and is resolved on reading; an Active
// table opens once the whole form is read).
#include "vcl/classes/typinfo.h"
#include "vcl/data/data_source.h"

namespace vcl {

template <>
struct TTypeInfoOf<TDataChangeEvent> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TUpdateMode> {
    static const TTypeInfo* Get();
};

// Registers TSession, TDataSet, TTable, TQuery and TDataSource once (after
// the layers below); later calls do nothing.
void RegisterDataClasses();

}   // namespace vcl
