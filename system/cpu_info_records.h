#pragma once

#include <string>
#include <vector>

#include "system/kstat.h"

namespace platform {

// Builds one "cpu_info" record per logical processor listed in the text of
// /proc/cpuinfo. Named values, each present only when the source gives it:
//   "brand"          text, the model name
//   "implementation" text, e.g. "AuthenticAMD family 26 model 2 stepping 1"
//   "clock_MHz"      32-bit integer, "cpu MHz" rounded to whole MHz
//   "chip_id"        32-bit integer, "physical id", else the sysfs
//                    topology/physical_package_id of that processor
std::vector<KstatRecord> parse_cpu_info(const std::string& cpuinfo);

// Reads /proc/cpuinfo below the root directory into records. Returns false
// when the file cannot be read.
bool read_cpu_info_records(std::vector<KstatRecord>* records);

}  // namespace platform
