#pragma once
// The texts the UI would draw in its next frame, checked through the UI runtime's own glyph
// lookup and layout: every label of an active view that a frame draws (it and its parents
// enabled, no transparent sprite or label on the way) must have a glyph for each of its
// characters in the font it draws with, and its glyphs must stay inside its panel: the nearest
// drawn sprite above it in the control tree, else the 1280 x 720 screen. Labels parked wholly off
// the screen (a common way to hide one) are not drawn where anyone sees them and are left out.
// No GoogleTest here: the answer is a list of faults, one line each, empty when all is well.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/runtime/Array.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/Vector4.h"
#include "ui/runtime/View.h"
#include "ui/views/manager/VantorelleUI.h"

class DrawnTextCheck {
public:
    struct Box {
        float left;
        float top;
        float right;
        float bottom;
    };

    // Faults of every drawn label of every loaded scene; `screen` names the screen in each line.
    static std::vector<std::string> Faults(const VantorelleUI& ui, const std::string& screen) {
        std::vector<std::string> faults;
        for (const VantorelleUI::SceneInfo& info : ui.GetSceneList()) {
            Dodov::Scene* scene = info.scene;
            if (scene == nullptr) {
                continue;
            }
            for (uint32_t i = 0; i < scene->GetNumActiveViews(); ++i) {
                Dodov::View* view = scene->GetActiveView(i);
                if (view == nullptr) {
                    continue;
                }
                const std::string where = screen + ": " + info.fileName + " > " + view->GetName();
                const Box whole = {0.0f, 0.0f, 1280.0f, 720.0f};
                for (unsigned c = 0; c < view->GetNumControls(); ++c) {
                    Walk(view, view->GetControlAtIndex(c), whole, "screen", where, &faults);
                }
            }
        }
        return faults;
    }

    // `local` (a control's own space) in screen space: the control's transforms and its view's.
    static Box ToScreen(Dodov::View* view, Dodov::Control* control, const Box& local) {
        const VectorMath::Matrix4 full = view->GetExtraTransform() * control->GetFullTransform();
        Box out = {1e30f, 1e30f, -1e30f, -1e30f};
        const float xs[2] = {local.left, local.right};
        const float ys[2] = {local.top, local.bottom};
        for (float x : xs) {
            for (float y : ys) {
                const VectorMath::Vector4 p = full * VectorMath::Vector4{x, y, 0.0f, 1.0f};
                out.left = std::min(out.left, p.x);
                out.right = std::max(out.right, p.x);
                out.top = std::min(out.top, p.y);
                out.bottom = std::max(out.bottom, p.y);
            }
        }
        return out;
    }

private:
    static constexpr float kSlack = 1.5f;  // glyph edges are rounded to whole pixels

    static std::string Describe(const Box& b) {
        char text[96];
        std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", static_cast<double>(b.left),
                      static_cast<double>(b.top), static_cast<double>(b.right),
                      static_cast<double>(b.bottom));
        return text;
    }

    static void Walk(Dodov::View* view, Dodov::Control* control, Box panel, std::string panelName,
                     const std::string& where, std::vector<std::string>* faults) {
        if (control == nullptr || !control->mEnabled) {
            return;
        }
        if (auto* label = dynamic_cast<Dodov::Label*>(control)) {
            if ((label->GetColor() >> 24) != 0) {
                CheckLabel(view, label, panel, panelName, where, faults);
            }
            return;
        }
        if (auto* sprite = dynamic_cast<Dodov::Sprite*>(control)) {
            if ((sprite->GetColor() >> 24) == 0) {
                return;  // neither it nor its children are drawn
            }
            const VectorMath::Vector2& size = sprite->GetSize();
            if (size.x >= 1.0f && size.y >= 1.0f) {
                panel = ToScreen(view, sprite, {0.0f, 0.0f, size.x, size.y});
                panelName = sprite->GetName();
            }
        }
        for (unsigned c = 0; c < control->GetNumControls(); ++c) {
            Walk(view, control->GetControlAtIndex(c), panel, panelName, where, faults);
        }
    }

    static void CheckLabel(Dodov::View* view, Dodov::Label* label, const Box& panel,
                           const std::string& panelName, const std::string& where,
                           std::vector<std::string>* faults) {
        const VectorMath::Vector2& size = label->GetSize();
        const Box own = ToScreen(view, label, {0.0f, 0.0f, size.x, size.y});
        if (own.right <= 0.0f || own.left >= 1280.0f || own.bottom <= 0.0f || own.top >= 720.0f) {
            return;
        }
        const std::string name =
            where + " > " + label->GetName() + " \"" + label->GetText().CStr() + "\"";
        Dodov::Array<unsigned> missing;
        label->GetMissingGlyphs(&missing);
        std::string codes;
        for (unsigned code : missing) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " U+%04X", code);
            codes += hex;
        }
        if (!codes.empty()) {
            faults->push_back(name + ": drawn as \"?\":" + codes);
        }
        Box text{};
        if (!label->GetDrawnTextBounds(&text.left, &text.top, &text.right, &text.bottom)) {
            return;
        }
        const Box drawn = ToScreen(view, label, text);
        if (drawn.left < panel.left - kSlack || drawn.top < panel.top - kSlack ||
            drawn.right > panel.right + kSlack || drawn.bottom > panel.bottom + kSlack) {
            faults->push_back(name + ": text " + Describe(drawn) + " leaves its panel " +
                              panelName + " " + Describe(panel));
        }
    }
};
