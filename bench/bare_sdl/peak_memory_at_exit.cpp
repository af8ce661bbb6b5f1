// Loaded with LD_PRELOAD by tools/startup_compare.py for headless runs: when the process
// ends normally, its own peak resident memory goes to RICOCHET_PEAK_MEMORY_FILE.
#include "peak_memory.h"

__attribute__((destructor)) static void ReportPeakMemory() { WritePeakMemory(); }
