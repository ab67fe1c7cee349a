#pragma once
// Keeps a running fight full of hit sparks, made as the fight makes them (the scene's own spark
// maker, the sample definition's medium burst, which lives eight frames). Topped up before every
// simulated frame, the count stays steady, and a re-simulated frame makes the same sparks: where
// each appears depends only on the element it takes.

#include "include_Z/Scene/Scene.h"

// The sample spark definition's medium burst.
constexpr float kMediumSparkKind = 2.0f;

// Live objects made from the hit-spark definition.
inline int LiveSparks(const Scene& scene) {
    const SpriteData* data = scene.GetHitsparkSpriteData();
    int live = 0;
    for (unsigned i = 0; i < scene.mZSpriteList.size(); ++i) {
        const ZSprite& s = scene.mZSpriteList[i];
        live += !s.mReleased && !s.mEnded && data != nullptr && s.mData == data ? 1 : 0;
    }
    return live;
}

// Makes sparks until `sparks` are live (or the object storage is full).
inline void TopUpSparks(Scene* scene, int sparks) {
    for (int i = LiveSparks(*scene); i < sparks; ++i) {
        const int n = static_cast<int>(scene->mZSpriteList.size()) + i;
        const int_point_struct at{-600 + (n % 30) * 40, 40 + (n / 30) % 8 * 30};
        if (scene->CreateNewHitSpark(at, -1, n % 2 == 0, 0.0f, kMediumSparkKind, 0.0f) == nullptr) {
            return;
        }
    }
}
