#include "web/MetricsManager.h"

MetricsManager gMetricsManager;
