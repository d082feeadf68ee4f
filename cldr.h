#pragma once
// Qorv Calendar: every class of the package.
