/*
 * Lets a test run the UI runtime without a screen or speakers. Runtime wires the recording back
 * ends and the plug-in into a System, and Load turns JSON into scene bytes with Build and hands
 * them to that system. What the runtime then asks for ends up in public vectors and counters,
 * which tests compare and may clear between steps. Controls made by the plug-in share its one log,
 * so drawing and pointer events from several scenes appear there in call order.
 */
#pragma once
// Test doubles for the UI runtime's back ends and a loaded-scene fixture built from JSON scene
// sources with the scene builder. The renderer and sound doubles record every call; the probe
// plug-in makes touchable "PRBE" controls that record their drawing into a shared log.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tools/gbsbuild/SceneBuilder.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/IPlugin.h"
#include "ui/runtime/IRenderer.h"
#include "ui/runtime/ISoundSystem.h"
#include "ui/runtime/MemoryManager.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/System.h"
#include "ui/runtime/Vector4.h"
#include "ui/runtime/View.h"

namespace uitest {

// The low byte 0x50 is the first character. JSON scenes write the tag in decimal, as 1161974352.
constexpr uint32_t kProbeTag = 0x45425250;  // "PRBE"

class RecordingRenderer final : public Dodov::IRenderer {
public:
    void OnLoadTexture(int id, const char* path) override { loads.emplace_back(id, path); }
    void OnUnloadTexture(int id) override { unloads.push_back(id); }
    // Answers false even for an id that is in loads, so judge what is loaded by comparing loads
    // with unloads.
    bool IsTextureLoaded(int) const override { return false; }
    void OnDrawBegin() override { ++begins; }
    void OnDrawEnd() override { ++ends; }
    void OnCommitVertexBuffer(const Dodov::GUIVertex*, unsigned) override {}
    void OnDrawBatch(const Dodov::DrawBatch&) override {}

    std::vector<std::pair<int, std::string>> loads;
    std::vector<int> unloads;
    int begins = 0;
    int ends = 0;
};

class RecordingSound final : public Dodov::ISoundSystem {
public:
    void OnLoadSound(unsigned id, const char* name) override { loads.emplace_back(id, name); }
    void OnUnloadSound(unsigned id) override { unloads.push_back(id); }
    void OnPlaySound(unsigned id, float parameter) override { plays.emplace_back(id, parameter); }

    std::vector<std::pair<unsigned, std::string>> loads;
    std::vector<unsigned> unloads;
    std::vector<std::pair<unsigned, float>> plays;
};

// A touchable control that records where its corners are drawn.
class ProbeControl final : public Dodov::Control {
public:
    ProbeControl(Dodov::Scene* scene, const Dodov::ControlData* data, Dodov::Control* parent,
                 std::vector<std::string>* log)
        : Control(scene, parent, data), mLog(log) {
        // The plug-in allocates and frees these controls itself, so they are marked as not owned
        // by the runtime.
        mRuntimeOwned = false;
    }
    void Draw(Dodov::Graphics* graphics) override {
        const VectorMath::Matrix4* top = graphics->GetTopMatrix();
        // The control's own transform applies to a point first, then the matrix of whatever
        // encloses it.
        const VectorMath::Matrix4 full = *top * GetTransform();
        const VectorMath::Vector4 a = full * VectorMath::Vector4{0, 0, 0, 1};
        const VectorMath::Vector4 b = full * VectorMath::Vector4{GetSize().x, GetSize().y, 0, 1};
        char line[160];
        // A 1 by 1 control "z" at the origin of scene 0 gives "0:z (0,0)-(1,1)". SceneTest cuts
        // the name out by position, so the format matters.
        std::snprintf(line, sizeof line, "%u:%s (%g,%g)-(%g,%g)", GetScene()->GetID(), GetName(),
                      a.x, a.y, b.x, b.y);
        mLog->push_back(line);
    }
    bool OnPointsDown(Dodov::Point*, int) override {
        mLog->push_back(std::string("down ") + GetName());
        return true;
    }
    bool OnPointsUp(Dodov::Point*, int) override {
        mLog->push_back(std::string("up ") + GetName());
        return acceptUp;
    }
    // Set to false to make the control refuse a release; the event is logged either way.
    bool acceptUp = true;

private:
    // Borrowed from the plug-in, which must outlive the control.
    std::vector<std::string>* mLog;
};

class ProbePlugin final : public Dodov::IPlugin {
public:
    Dodov::Control* CreateControl(Dodov::Scene* scene, const Dodov::ControlData* record,
                                  Dodov::Control* parent) override {
        if (record->fourCC != kProbeTag) {
            return nullptr;
        }
        return Dodov::DodovNew<ProbeControl>(scene, record, parent, &log);
    }
    bool DestroyControl(Dodov::Control* control) override {
        // The cast yields null for controls of other types, which are then neither freed nor
        // counted.
        if (ProbeControl* probe = dynamic_cast<ProbeControl*>(control)) {
            ++destroyed;
            Dodov::DodovDelete(probe);
            return true;
        }
        return false;
    }
    std::vector<std::string> log;
    int destroyed = 0;
};

inline std::vector<uint8_t> Build(const std::string& source) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed build is reported but does not stop the test, so the caller may still get unusable
    // bytes.
    EXPECT_TRUE(SceneBuilder::Build(source, "test.json", &bytes, &error)) << error;
    return bytes;
}

// A system with recording back ends and the probe plug-in, at 1280 x 720.
struct Runtime {
    Runtime() : system(0) {
        system.SetRenderer(&renderer);
        system.SetSoundSystem(&sound);
        system.AddPlugin(&plugin);
        system.SetResolution(1280, 720);
    }
    // Loads a JSON scene source (copied into runtime memory); null when it did not load.
    Dodov::Scene* Load(const std::string& source, int orderKey = 0) {
        std::vector<uint8_t> bytes = Build(source);
        Dodov::Scene* scene = nullptr;
        // The runtime must take a copy, because bytes is freed when Load returns.
        const int result = system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true,
                                            nullptr, &scene, true, orderKey);
        EXPECT_EQ(result, 1);
        return scene;
    }

    // The doubles are declared before system, so they are destroyed after it and calls made during
    // its shutdown still reach live objects.
    RecordingRenderer renderer;
    RecordingSound sound;
    ProbePlugin plugin;
    Dodov::System system;
};

}  // namespace uitest
