#pragma once

// Every bit of a 64-bit metric value set: the machine description's answer
// for a fact it does not know.
const unsigned long long kAllOnes = 18446744073709551615ull;
