#pragma once
// Passes drawn in list order after every group with a smaller key: each pass's group takes this
// sort key and its index as the second key. The passes are not owned.

#include <vector>

class ScreenEffect;

class MultipassScreenEffect final {
public:
    void Render();

    std::vector<ScreenEffect*> passes;
    float sortKey = 2.0f;
};
