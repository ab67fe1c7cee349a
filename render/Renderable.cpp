#include "render/Renderable.h"

bool Renderable::sStaticsReady = false;

void Renderable::StaticInit() {
    sStaticsReady = true;
}
void Renderable::StaticDeinit() {
    sStaticsReady = false;
}
