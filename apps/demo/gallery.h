#pragma once
// The demo's gallery: one form with the package's controls wired together as
// a person would use them.
#include <memory>

#include "platform/controls/form.h"
#include "platform/sysutils/datetime.h"

namespace demo {

// The gallery form, shown at Today; the caller keeps it alive while it runs.
std::unique_ptr<vcl::TForm> CreateGalleryForm(vcl::TDateTime Today);

} // namespace demo
