#include "ui/views/RemoteCharSelect2.h"

RemoteCharSelect2 theRCS2;

void RemoteCharSelect2::Tick() {}
