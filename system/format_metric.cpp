/*
 * Renders a counter, frequency or size as text in the classic locale, scaling the last two by
 * repeated multiplication until below the base.
 */
#include "system/format_metric.h"

#include <ios>
#include <locale>
#include <sstream>

const char* const metric_prefixes[10] = {"", "K", "M", "G", "T", "P", "E", "Z", "Y", ""};

std::string formatMetric(unsigned long long value, SystemMetricTypeType kind) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (kind == SystemMetricCount) {
        out << value;
        return out.str();
    }

    double d = static_cast<double>(value);
    const double base = kind == SystemMetricSize ? 1024.0 : 1000.0;
    // Scaled by the reciprocal, not by division: 1015 Hz shows as "1.02 KHz".
    const double reciprocal = 1.0 / base;
    int prefix = 0;
    // Stops once the value is below the base, or at prefix index 9.
    while (prefix < 9 && !(d < base)) {
        d *= reciprocal;
        ++prefix;
    }

    // Example: size 1536 scales once to 1.5, which is at most 10, so two digits give "1.50 KB";
    // exactly 100.0 keeps one digit; 999 Hz stays unscaled as "999 Hz".
    int digits = d > 100.0 ? 0 : (d > 10.0 ? 1 : 2);
    out << std::fixed;
    out.precision(digits);
    out << d << ' ' << metric_prefixes[prefix];
    if (kind == SystemMetricFrequency) out << "Hz";
    if (kind == SystemMetricSize) out << "B";
    return out.str();
}
