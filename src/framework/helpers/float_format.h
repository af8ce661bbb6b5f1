#pragma once
// Floats as the platform's general format writes them: up to 7 significant digits, trailing
// zeros dropped, exponent form "1E-05" / "1.234568E+07" outside the fixed range.
#include <string>

namespace Zeph::Utilities {

std::string FormatGeneral(float value);

} // namespace Zeph::Utilities
