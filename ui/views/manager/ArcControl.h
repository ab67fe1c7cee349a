#pragma once
// The game's own UI control: a ring segment (an arc with a thickness) drawn from untextured
// triangles in one colour. Its values live in its scene record and are read and written there;
// key frames animate radius, width, colour, sweep and starting angle. Main thread only.

#include <cstdint>

#include "ui/runtime/Control.h"
#include "ui/runtime/SceneData.h"

// "CCRA" in the file.
constexpr uint32_t kTagArc = 0x41524343;

struct ArcData {
    Dodov::ControlData header;
    int32_t segments;
    uint32_t radius;
    uint32_t width;
    uint32_t color;
    uint32_t centralAngle;
    uint32_t startingDegree;
    uint32_t clockwise;
};
static_assert(sizeof(ArcData) == 140, "arc record layout");

class ArcControl final : public Dodov::Control {
public:
    // Pieces drawn at most: finer rings look no different, and the count comes from files.
    static constexpr int32_t kMaxSegments = 1024;

    ArcControl(Dodov::Scene* scene, Dodov::Control* parent, const ArcData* record);
    // An arc with a record of its own: 10 pieces, clockwise.
    ArcControl();
    ~ArcControl() override;

    void SetColor(unsigned color);
    unsigned GetColor() const;
    void SetWidth(unsigned width);
    unsigned GetWidth() const;
    void SetRadius(unsigned radius);
    unsigned GetRadius() const;
    void SetCentralAngle(unsigned degrees);
    unsigned GetCentralAngle() const;
    void SetStartingDegree(unsigned degrees);
    unsigned GetStartingDegree() const;
    // Fewer than 2 pieces become 2.
    void SetNumSegments(unsigned segments);
    int GetNumSegments() const;
    void SetClockwise(bool clockwise);
    bool GetClockwise() const;

    void ApplyKeyFrame(const Dodov::KeyFrameData* from, const Dodov::KeyFrameData* to,
                       float t) override;
    void Draw(Dodov::Graphics* graphics) override;

private:
    ArcData* Record() const;
};
