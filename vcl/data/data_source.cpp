/*
 * Connects one data set to any number of links and relays its events, own handlers first. Binding
 * or unbinding on either side also recounts how many records the data set must keep in its window,
 * since that depends on the links reachable through its sources.
 */
#include "vcl/data/data_source.h"

#include <algorithm>

#include "vcl/data/data_link.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource()
{
    Destroying();
    SetDataSet(nullptr);
    while (!FLinks.empty())
        FLinks.back()->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value)
{
    if (Value == FDataSet)
        return;
    // Detach first, then recount: the old data set must no longer see this source's links when it
    // sizes its window.
    if (FDataSet) {
        FDataSet->RemoveDataSource(this);
        FDataSet->UpdateBufferCount();
    }
    FDataSet = Value;
    if (FDataSet) {
        FDataSet->AddDataSource(this);
        FDataSet->UpdateBufferCount();
    }
    NotifyLinksOfState();
}

void TDataSource::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    NotifyLinksOfState();
}

TDataSetState TDataSource::State() const
{
    return FDataSet && FEnabled ? FDataSet->State() : dsInactive;
}

void TDataSource::Edit()
{
    // dsBrowse already implies an enabled source with a data set, so no null test is needed.
    if (FAutoEdit && State() == dsBrowse)
        FDataSet->Edit();
}

void TDataSource::NotifyLinksOfState()
{
    // A notice may unbind links, so a copy is walked and links gone meanwhile are skipped. Enabled
    // is not tested here, because disabling must itself reach the links.
    const std::vector<TDataLink*> links = FLinks;
    for (TDataLink* link : links) {
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->UpdateState();
    }
}

void TDataSource::DataEvent(TDataEvent Event, TField* Field)
{
    if (!FEnabled)
        return;
    switch (Event) {
    case deUpdateState:
        if (FOnStateChange)
            FOnStateChange(this);
        break;
    case deUpdateRecord:
        if (FOnUpdateData)
            FOnUpdateData(this);
        break;
    default:
        if (FOnDataChange)
            FOnDataChange(this, Field);
        break;
    }
    const std::vector<TDataLink*> links = FLinks;
    for (TDataLink* link : links) {
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->DataEvent(Event, Field);
    }
}

void TDataSource::AddLink(TDataLink* Link)
{
    FLinks.push_back(Link);
    LinkBuffersChanged();
}

void TDataSource::RemoveLink(TDataLink* Link)
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Link), FLinks.end());
    LinkBuffersChanged();
}

void TDataSource::LinkBuffersChanged()
{
    // A recount may read rows again, which a data set being destroyed can no longer do.
    if (FDataSet && !FDataSet->ComponentState().Contains(csDestroying))
        FDataSet->UpdateBufferCount();
}

}   // namespace vcl
