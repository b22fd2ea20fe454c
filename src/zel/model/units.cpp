#include "zel/model/units.h"

#include <wx/translation.h>

namespace zel {

// The catalogue keys are the display names of the unit tables; listed here so that the
// template refresh finds them.
[[maybe_unused]] static const char* const unitNameKeys[] = {
    wxTRANSLATE("m"),   wxTRANSLATE("mm"),       wxTRANSLATE("\xC2\xB5m"), wxTRANSLATE("yd"),
    wxTRANSLATE("ft"),  wxTRANSLATE("in"),       wxTRANSLATE("mils"),      wxTRANSLATE("rad"),
    wxTRANSLATE("deg"), wxTRANSLATE("grad"),     wxTRANSLATE("Hz"),        wxTRANSLATE("RPM"),
    wxTRANSLATE("CPS"), wxTRANSLATE("m/s"),      wxTRANSLATE("mm/s"),      wxTRANSLATE("ips"),
    wxTRANSLATE("m/s\xC2\xB2"), wxTRANSLATE("mm/s\xC2\xB2"), wxTRANSLATE("inch/s\xC2\xB2"),
    wxTRANSLATE("g"),   wxTRANSLATE("s"),        wxTRANSLATE("ms"),        wxTRANSLATE("min"),
    wxTRANSLATE("ratio"), wxTRANSLATE("percent"),
};

wxString translatedUnitName(const char* key) {
    return wxGetTranslation(wxString::FromUTF8(key));
}

} // namespace zel
