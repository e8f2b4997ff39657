#pragma once

// Every allocation through operator new in this test program is counted (the
// replacement lives in allocation_counter.cpp), so tests can show that a steady
// frame step allocates nothing.
namespace offroad::testing {
long allocationCount();
}
