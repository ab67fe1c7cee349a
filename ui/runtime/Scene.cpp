/*
 * Runs one UI scene in place over its data block. The constructor resets the use counts, indexes
 * the textures, builds the fonts and makes the views; the destructor gives all of that back.
 * Activating a view lists it, hooks its events, loads its resources and plays "OnActivate", while
 * deactivating only starts "OnDeactivate" and leaves the rest to the two event handlers once that
 * animation ends. Resource use is counted in the block itself, and texture ids are moved into the
 * scene's own range before they reach the graphics. Update resets the counter that the following
 * Draw calls step through, one pass per call.
 */
#include "ui/runtime/Scene.h"

#include <cstdio>
#include <cstring>

#include "ui/runtime/Font.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/ISoundSystem.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/System.h"
#include "ui/runtime/View.h"
#include "ui/runtime/impl/Records.h"

namespace Dodov {

// Shared by all scenes. Font lookups follow a change at once, but the page textures were chosen
// when the fonts were built, so ReloadFonts has to run before they match the new locale.
bool Scene::_bIsJPLocale = false;

namespace {

const TextureData kEmptyTexture = {0xFFFFFFFFu, {0}, 0, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f, 0.0f};

SceneData* Header(unsigned char* block) {
    return reinterpret_cast<SceneData*>(block);
}

}  // namespace

void Scene::SetIsJPLocale(bool japanese) {
    _bIsJPLocale = japanese;
}
bool Scene::GetIsJPLocale() {
    return _bIsJPLocale;
}

Scene::Scene(System* system, Graphics* graphics, ISoundSystem* soundSystem,
             ILocalization* localization, unsigned char* block, bool loadViews)
    : mLocalization(localization),
      mBlock(block),
      mSystem(system),
      mGraphics(graphics),
      mSoundSystem(soundSystem) {
    // Such a scene stops here with mTextureRange still -1: the destructor then has no range to
    // return, and RendererTextureID answers 0xFFFFFFFF for every id.
    if (mBlock == nullptr || Header(mBlock)->numViews == 0) {
        return;
    }
    SceneData* header = Header(mBlock);
    // Without a drawing layer no id reaches a back end, so the scene's own ids serve.
    mTextureRange = mGraphics != nullptr ? mGraphics->AcquireTextureRange() : 0;
    if (mSystem != nullptr) {
        // Handlers get a half-built scene: its texture range is set, but views, fonts and the
        // texture index are still empty.
        mSystem->mOnScenePreload(mSystem, this);
    }
    // The use counts are the runtime's own: whatever a file holds there, nothing is loaded yet.
    SoundData* sound = records::Sounds(header);
    for (uint32_t i = 0; i < header->numSounds; ++i) {
        sound[i].refCount = 0;
    }
    TextureData* texture = records::Textures(header);
    for (uint32_t i = 0; i < header->numTextures; ++i) {
        texture[i].refCount = 0;
        mTextures.emplace(texture[i].id, &texture[i]);  // the first entry of an id wins
        mHighestTextureID = texture[i].id > mHighestTextureID ? texture[i].id : mHighestTextureID;
    }
    // Has to follow the texture loop, because font pages are numbered upward from the highest
    // texture id found there.
    BuildFonts();
    ViewData* view = records::FirstView(header);
    for (uint32_t i = 0; i < header->numViews; ++i, view = records::NextView(view)) {
        View* made = nullptr;
        if (loadViews && view->header.fourCC == kTagView) {
            made = DodovNew<View>(this, view);
        }
        // A view that is not made still takes a slot, as null, so that an index into mViews is
        // also the index of the record in the file. LoadView and GetViewIndex depend on this
        // match.
        mViews.Add(made);
    }
}

Scene::~Scene() {
    // Views go first, while fonts, texture index and active list still exist for any call that
    // their destruction makes back into the scene.
    for (View* view : mViews) {
        DodovDelete(view);
    }
    mViews.Release();
    DestroyFonts();
    // The range goes back for another scene: nothing of this scene may stay loaded under it.
    if (mBlock != nullptr && mGraphics != nullptr && mTextureRange >= 0) {
        SceneData* header = Header(mBlock);
        TextureData* textures = records::Textures(header);
        for (uint32_t i = 0; i < header->numTextures; ++i) {
            // One unload is enough whatever the count: a texture used 3 times was loaded once,
            // when its count left 0.
            if (textures[i].refCount > 0) {
                textures[i].refCount = 0;
                mGraphics->UnloadTexture(RendererTextureID(textures[i].id));
            }
        }
        mGraphics->ReleaseTextureRange(mTextureRange);
    }
    mTextures.clear();
    mActiveViews.Release();
}

// Range r covers the ids from r * span to r * span + span - 1, so texture 5 in range 2 becomes 2 *
// span + 5. An id of span or more is refused because it would land in the range of another scene.
uint32_t Scene::RendererTextureID(uint32_t id) const {
    if (mTextureRange < 0 || id >= Graphics::kTextureRangeSpan) {
        return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(mTextureRange) * Graphics::kTextureRangeSpan + id;
}

// Works in two passes, since the test for a "_JP" variant has to see all the fonts of the file. A
// font passed over stays in mFonts and can still be found, but it has no page textures and uses up
// no page ids.
void Scene::BuildFonts() {
    const SceneData* header = Header(mBlock);
    uint32_t pageID = mHighestTextureID;
    const FontData* data = records::FirstFont(header);
    for (uint32_t i = 0; i < header->numFonts; ++i, data = records::Next(data)) {
        mFonts.Add(DodovNew<Font>(data));
    }
    for (Font* font : mFonts) {
        bool skip = false;
        if (_bIsJPLocale) {
            // In the Japanese locale a font gives way only when its variant exists: with "Main"
            // and "Main_JP" in the file, "Main" gets no pages, while a font without a variant
            // keeps its own.
            const std::string variant = std::string(font->GetName()) + "_JP";
            for (Font* other : mFonts) {
                skip = skip || NameEquals(other->GetName(), variant.c_str());
            }
        } else {
            skip = Font::IsJapaneseName(font->GetName());
        }
        if (skip) {
            continue;
        }
        for (uint32_t k = 0; k < font->GetData()->numTextures; ++k) {
            // With 40 as the highest texture id, the first page loaded is 41, and numbering runs
            // on from one font to the next, so pages never share an id with a texture of the file.
            ++pageID;
            char file[96];
            // Page 0 of a font named "Main" comes from "Fonts\Main_0.png". A path longer than 95
            // characters is cut to fit.
            std::snprintf(file, sizeof file, "Fonts\\%s_%u.png", font->GetName(), k);
            const uint32_t rendererID = RendererTextureID(pageID);
            if (mGraphics != nullptr) {
                mGraphics->LoadTexture(rendererID, file);
            }
            font->GetTextures().Add(rendererID);
        }
    }
}

// Unloads by the back-end ids stored in each font, so it must run before the texture range is
// released. The list is emptied at the end, which lets BuildFonts fill it again.
void Scene::DestroyFonts() {
    for (Font* font : mFonts) {
        if (mGraphics != nullptr) {
            for (unsigned page : font->GetTextures()) {
                mGraphics->UnloadTexture(page);
            }
        }
        DodovDelete(font);
    }
    mFonts.Release();
}

// The rebuilt pages count from the same highest texture id as before. Every Font pointer obtained
// earlier is dead after this call. The result is the number of fonts in the file, including those
// that got no pages.
uint32_t Scene::ReloadFonts() {
    if (mBlock == nullptr) {
        return 0;
    }
    DestroyFonts();
    BuildFonts();
    return Header(mBlock)->numFonts;
}

// The id picks the font first, and its name then leads to the Japanese variant. In that locale the
// result can therefore have a different id from the one asked for.
Font* Scene::GetFont(uint32_t id) const {
    for (Font* font : mFonts) {
        if (font->GetID() == id) {
            if (_bIsJPLocale) {
                const std::string variant = std::string(font->GetName()) + "_JP";
                for (Font* other : mFonts) {
                    if (NameEquals(other->GetName(), variant.c_str())) {
                        return other;
                    }
                }
            }
            return font;
        }
    }
    return nullptr;
}

Font* Scene::GetFont(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    // The variant is tried before the plain name, so "Main" finds "Main_JP" even when no font is
    // called "Main".
    if (_bIsJPLocale) {
        const std::string variant = std::string(name) + "_JP";
        for (Font* font : mFonts) {
            if (NameEquals(font->GetName(), variant.c_str())) {
                return font;
            }
        }
    }
    for (Font* font : mFonts) {
        if (NameEquals(font->GetName(), name)) {
            return font;
        }
    }
    return nullptr;
}

uint32_t Scene::GetNumViews() const {
    return mBlock != nullptr ? Header(mBlock)->numViews : 0;
}

// Searches the records of the file rather than mViews, so it also finds views that are not made
// yet. GetView by name finds only those already made.
uint32_t Scene::GetViewIndex(const char* name) const {
    const uint32_t count = GetNumViews();
    if (count == 0 || name == nullptr) {
        return 0xFFFFFFFFu;
    }
    ViewData* view = records::FirstView(Header(mBlock));
    for (uint32_t i = 0; i < count; ++i, view = records::NextView(view)) {
        if (NameEquals(view->header.name, name)) {
            return i;
        }
    }
    return 0xFFFFFFFFu;
}

View* Scene::GetView(uint32_t index) const {
    return index < mViews.Count() ? mViews[index] : nullptr;
}

View* Scene::GetView(const char* name) const {
    for (View* view : mViews) {
        if (view != nullptr && NameEquals(view->GetName(), name)) {
            return view;
        }
    }
    return nullptr;
}

// For a view already made this takes one more use of its resources and leaves its size alone.
// Otherwise the view is made in its slot and given the size.
void Scene::LoadView(uint32_t index, float width, float height) {
    if (index >= mViews.Count()) {
        return;
    }
    if (mViews[index] != nullptr) {
        LoadViewResources(mViews[index]);
        return;
    }
    // An index within mViews proves that the block exists, since the slots are filled only from
    // it. Records are reached one from another, so the walk has to start at the first.
    ViewData* view = records::FirstView(Header(mBlock));
    for (uint32_t i = 0; i < index; ++i) {
        view = records::NextView(view);
    }
    if (view->header.fourCC == kTagView) {
        mViews[index] = DodovNew<View>(this, view);
        if (mViews[index] != nullptr) {
            mViews[index]->SetSize({width, height});
        }
    }
}

bool Scene::ViewExists(const char* name) const {
    return GetViewIndex(name) != 0xFFFFFFFFu;
}

const AnimationData* Scene::FindAnimationInView(const char* animationName,
                                                const char* viewName) const {
    const uint32_t count = GetNumViews();
    if (count == 0 || viewName == nullptr || animationName == nullptr) {
        return nullptr;
    }
    ViewData* view = records::FirstView(Header(mBlock));
    for (uint32_t i = 0; i < count; ++i, view = records::NextView(view)) {
        if (view->header.fourCC != kTagView || !NameEquals(view->header.name, viewName)) {
            continue;
        }
        const AnimationData* animation = records::FirstAnimation(view);
        const uint32_t n = records::AnimationList(view)->numAnimations;
        for (uint32_t a = 0; a < n; ++a, animation = records::Next(animation)) {
            if (NameEquals(animation->name, animationName)) {
                return animation;
            }
        }
        // The first view record of that name settles the search; a later one with the same name is
        // not looked at.
        return nullptr;
    }
    return nullptr;
}

bool Scene::AnimationExistsInView(const char* animationName, const char* viewName) const {
    return FindAnimationInView(animationName, viewName) != nullptr;
}

bool Scene::AnimationInViewHasChannels(const char* animationName, const char* viewName) const {
    const AnimationData* animation = FindAnimationInView(animationName, viewName);
    return animation != nullptr && animation->numChannels > 0;
}

// Reads the file records, so the view need not be made. Unlike FindAnimationInView it goes through
// all views and animations with matching names, and where two of them have texts at frame 10,
// those of the later one replace the earlier.
std::map<uint32_t, std::vector<std::string>> Scene::GetMessageActionsInAnimation(
    const char* animationName, const char* viewName) const {
    std::map<uint32_t, std::vector<std::string>> frames;
    const uint32_t count = GetNumViews();
    if (count == 0 || viewName == nullptr || animationName == nullptr) {
        return frames;
    }
    ViewData* view = records::FirstView(Header(mBlock));
    for (uint32_t i = 0; i < count; ++i, view = records::NextView(view)) {
        if (view->header.fourCC != kTagView || !NameEquals(view->header.name, viewName)) {
            continue;
        }
        const AnimationData* animation = records::FirstAnimation(view);
        const uint32_t n = records::AnimationList(view)->numAnimations;
        for (uint32_t a = 0; a < n; ++a, animation = records::Next(animation)) {
            if (!NameEquals(animation->name, animationName) || animation->numChannels == 0) {
                continue;
            }
            // Only the first main key frame of a frame counts, for frames 0..length.
            std::map<uint32_t, std::vector<std::string>> own;
            std::map<uint32_t, bool> seen;
            const MainKeyFrameData* key = records::FirstMainKeyFrame(animation);
            for (uint32_t k = 0; k < animation->numMainKeyFrames; ++k, key = records::Next(key)) {
                if (key->frame > animation->length || seen[key->frame]) {
                    continue;
                }
                // Marked before the actions are read, so a key frame without any message text
                // still shuts out later ones at the same frame.
                seen[key->frame] = true;
                std::vector<std::string> texts;
                const ActionData* action = records::FirstAction(key);
                for (uint32_t c = 0; c < key->numActions; ++c, action = records::Next(action)) {
                    if (action->fourCC != kTagMessageAction) {
                        continue;
                    }
                    // An action naming no message adds nothing.
                    if (const MessageData* message = FindMessage(action->id)) {
                        // The bound of 63 keeps the read inside the entry when its text has no
                        // terminator, and matches what MessageArgs can carry.
                        texts.emplace_back(message->text, strnlen(message->text, 63));
                    }
                }
                if (!texts.empty()) {
                    own[key->frame] = texts;
                }
            }
            for (auto& entry : own) {
                frames[entry.first] = entry.second;
            }
        }
    }
    return frames;
}

TextureData* Scene::FindTexture(uint32_t id) const {
    const auto found = mTextures.find(id);
    return found != mTextures.end() ? found->second : nullptr;
}

const MessageData* Scene::FindMessage(uint32_t id) const {
    if (mBlock == nullptr) {
        return nullptr;
    }
    const SceneData* header = Header(mBlock);
    const MessageData* messages = records::Messages(header);
    for (uint32_t i = 0; i < header->numMessages; ++i) {
        if (messages[i].id == id) {
            return &messages[i];
        }
    }
    return nullptr;
}

SoundData* Scene::FindSound(uint32_t id) const {
    if (mBlock == nullptr) {
        return nullptr;
    }
    SceneData* header = Header(mBlock);
    SoundData* sounds = records::Sounds(header);
    for (uint32_t i = 0; i < header->numSounds; ++i) {
        if (sounds[i].id == id) {
            return &sounds[i];
        }
    }
    return nullptr;
}

// Uses are counted on the holder, not on the texture asked for. If textures A and B both lie in
// atlas C, loading A loads C and sets its count to 1, and loading B only raises it to 2. An id
// that is both a texture and a sound is taken as the texture.
int Scene::LoadResource(uint32_t id) {
    if (TextureData* texture = FindTexture(id)) {
        TextureData* holder = FindTexture(texture->holderID);
        if (holder == nullptr) {
            return RESULT_OK;  // no file holds the picture: it draws untextured
        }
        if (holder->refCount == 0 && mGraphics != nullptr) {
            mGraphics->LoadTexture(RendererTextureID(holder->id), holder->fileName);
        }
        // Counted even without a graphics layer, so that load and unload calls stay paired either
        // way.
        ++holder->refCount;
        return RESULT_OK;
    }
    if (SoundData* sound = FindSound(id)) {
        if (sound->refCount == 0 && mSoundSystem != nullptr) {
            mSoundSystem->OnLoadSound(id, sound->name);
        }
        ++sound->refCount;
        return RESULT_OK;
    }
    return RESULT_NOTHING;
}

// Mirrors LoadResource: with A and B in atlas C, the picture goes only when both uses are given
// back. A surplus call never takes a count below 0; it answers RESULT_OK for a texture but
// RESULT_NOTHING for a sound.
int Scene::UnloadResource(uint32_t id) {
    if (TextureData* texture = FindTexture(id)) {
        TextureData* holder = FindTexture(texture->holderID);
        if (holder == nullptr) {
            return RESULT_OK;
        }
        if (holder->refCount > 0) {
            --holder->refCount;
            if (holder->refCount == 0 && mGraphics != nullptr) {
                mGraphics->UnloadTexture(RendererTextureID(holder->id));
            }
        }
        return RESULT_OK;
    }
    if (SoundData* sound = FindSound(id)) {
        if (sound->refCount <= 0) {
            return RESULT_NOTHING;
        }
        --sound->refCount;
        if (sound->refCount == 0 && mSoundSystem != nullptr) {
            mSoundSystem->OnUnloadSound(id);
        }
        return RESULT_OK;
    }
    return RESULT_NOTHING;
}

// Gives the id used in the file, which has to pass through RendererTextureID before it means
// anything to the back end.
uint32_t Scene::GetTextureID(const char* fileName) const {
    if (mBlock == nullptr || fileName == nullptr) {
        return 0xFFFFFFFFu;
    }
    SceneData* header = Header(mBlock);
    const TextureData* textures = records::Textures(header);
    for (uint32_t i = 0; i < header->numTextures; ++i) {
        if (NameEquals(textures[i].fileName, fileName)) {
            return textures[i].id;
        }
    }
    return 0xFFFFFFFFu;
}

const TextureData* Scene::GetTextureData(uint32_t id) const {
    const TextureData* texture = FindTexture(id);
    return texture != nullptr ? texture : &kEmptyTexture;
}

const TextureData* Scene::GetHolderData(uint32_t id) const {
    const TextureData* texture = FindTexture(id);
    return texture != nullptr ? FindTexture(texture->holderID) : nullptr;
}

void Scene::for_each_texture(const std::function<void(uint32_t, const char*)>& callback) const {
    if (mBlock == nullptr) {
        return;
    }
    SceneData* header = Header(mBlock);
    const TextureData* textures = records::Textures(header);
    for (uint32_t i = 0; i < header->numTextures; ++i) {
        // Only holders have counts, so an atlas is reported once, under its own file, however many
        // of its pictures are in use.
        if (textures[i].refCount != 0) {
            const uint32_t id = RendererTextureID(textures[i].id);
            if (id != 0xFFFFFFFFu) {
                callback(id, textures[i].fileName);
            }
        }
    }
}

// An id listed twice is counted twice, and UnloadViewResources walks the same lists, so each load
// must be matched by one unload. Ids that name no resource have no effect.
void Scene::LoadViewResources(View* view) {
    const ViewData* data = view->GetViewData();
    const uint32_t* textures = records::ViewTextureIDs(data);
    for (uint32_t i = 0; i < data->numTextures; ++i) {
        LoadResource(textures[i]);
    }
    const uint32_t* sounds = records::ViewSoundIDs(data);
    for (uint32_t i = 0; i < data->numSounds; ++i) {
        LoadResource(sounds[i]);
    }
}

void Scene::UnloadViewResources(View* view) {
    const ViewData* data = view->GetViewData();
    const uint32_t* textures = records::ViewTextureIDs(data);
    for (uint32_t i = 0; i < data->numTextures; ++i) {
        UnloadResource(textures[i]);
    }
    const uint32_t* sounds = records::ViewSoundIDs(data);
    for (uint32_t i = 0; i < data->numSounds; ++i) {
        UnloadResource(sounds[i]);
    }
}

void Scene::LoadViewResources(const char* name) {
    if (View* view = GetView(name)) {
        LoadViewResources(view);
    }
}

void Scene::UnLoadViewResources(const char* name) {
    if (View* view = GetView(name)) {
        UnloadViewResources(view);
    }
}

// A view already active is refused unless it is on its way out; in that case the deactivation is
// completed first and the view then starts afresh at the end of the list.
int Scene::ActivateView(View* view) {
    if (view == nullptr) {
        return RESULT_NO_VIEW;
    }
    for (uint32_t i = 0; i < mActiveViews.Count(); ++i) {
        if (mActiveViews[i] != view) {
            continue;
        }
        const char* playing = view->GetActiveAnimationName(kOnDeactivateInstance);
        if (playing == nullptr || std::strcmp(playing, "OnDeactivate") != 0) {
            return RESULT_ALREADY_ACTIVE;
        }
        // Stopping the deactivation ends it at once through OnViewAnimationEnded.
        view->StopAnimation(kOnDeactivateInstance);
        // The list has changed under the index, so the loop must not go on. The old entry is gone
        // by now, and the Add below does not list the view twice.
        break;
    }
    mActiveViews.Add(view);
    // Hooked once per activation and unhooked in OnViewDeactivated. A handler left behind would
    // make the next deactivation release the resources twice.
    view->mOnDeactivate.AddHandler(this, &Scene::OnViewDeactivated);
    view->mOnAnimationEnded.AddHandler(this, &Scene::OnViewAnimationEnded);
    // Resources are loaded before OnActivate and the opening animation, so both find them in
    // place.
    LoadViewResources(view);
    view->OnActivate();
    view->PlayAnimation("OnActivate", 0, 0, false, false, RemapDataPtr(), VectorMath::Matrix4());
    return RESULT_OK;
}

int Scene::ActivateView(const char* name) {
    View* view = GetView(name);
    return view != nullptr ? ActivateView(view) : RESULT_NO_VIEW;
}

int Scene::ActivateView(uint32_t index) {
    View* view = GetView(index);
    return view != nullptr ? ActivateView(view) : RESULT_NO_VIEW;
}

// RESULT_OK means that the deactivation has begun, not that it is over: the view stays listed,
// with its resources loaded, until OnViewAnimationEnded hears that the animation has ended.
int Scene::DeactivateView(View* view) {
    if (view == nullptr) {
        return RESULT_NO_VIEW;
    }
    view->PlayAnimation("OnDeactivate", 0, 0, false, false, RemapDataPtr(), VectorMath::Matrix4());
    // A step of zero seconds lets the view take up the new animation now, without moving time
    // forward.
    view->Update(0.0f);
    return RESULT_OK;
}

int Scene::DeactivateView(const char* name) {
    View* view = GetActiveView(name);
    return view != nullptr ? DeactivateView(view) : RESULT_NO_VIEW;
}

// The index counts active views, while ActivateView counts views of the file. If only view 4 of
// the file is active, it is activated with 4 and deactivated with 0.
int Scene::DeactivateView(uint32_t index) {
    View* view = GetActiveView(index);
    return view != nullptr ? DeactivateView(view) : RESULT_NO_VIEW;
}

View* Scene::GetActiveView(uint32_t index) const {
    return index < mActiveViews.Count() ? mActiveViews[index] : nullptr;
}

View* Scene::GetActiveView(const char* name) const {
    for (View* view : mActiveViews) {
        if (NameEquals(view->GetName(), name)) {
            return view;
        }
    }
    return nullptr;
}

// Leaves the event handlers and use counts as they are, and repeats until no entry of the view
// remains.
void Scene::ForgetActiveView(View* view) {
    for (int64_t at = mActiveViews.IndexOf(view); at >= 0; at = mActiveViews.IndexOf(view)) {
        mActiveViews.RemoveAt(static_cast<uint32_t>(at));
    }
}

// Slots without a view are skipped; LoadView gives such a view its size when it is made.
void Scene::SetResolution(float width, float height) {
    for (View* view : mViews) {
        if (view != nullptr) {
            view->SetSize({width, height});
        }
    }
}

void Scene::SetResolution(uint32_t index, float width, float height) {
    if (View* view = GetView(index)) {
        view->SetSize({width, height});
    }
}

// Gives back the single use that ActivateView took of each listed resource.
void Scene::OnViewDeactivated(void* sender, void*) {
    View* view = static_cast<View*>(sender);
    view->mOnDeactivate.RemoveHandler(this, &Scene::OnViewDeactivated);
    view->mOnAnimationEnded.RemoveHandler(this, &Scene::OnViewAnimationEnded);
    UnloadViewResources(view);
}

void Scene::OnViewAnimationEnded(void* sender, uint32_t id) {
    View* view = static_cast<View*>(sender);
    if (id != kOnDeactivateInstance) {
        return;
    }
    // The end of an animation in a view that is no longer listed, for instance after
    // ForgetActiveView, is ignored here.
    const int64_t at = mActiveViews.IndexOf(view);
    if (at < 0) {
        return;
    }
    // The view is still in the active list while its OnDeactivate runs, and leaves it only
    // afterwards.
    view->OnDeactivate();
    mActiveViews.RemoveAt(static_cast<uint32_t>(mActiveViews.IndexOf(view)));
}

void Scene::Update(float dt) {
    mDrawCounter = 0;
    // Works on a copy, because an update can end a deactivation and so shorten mActiveViews. The
    // copy holds bare pointers: a view removed during the pass is still updated, and none may be
    // deleted before the pass is over.
    const Array<View*> views(mActiveViews);
    for (View* view : views) {
        view->Update(dt);
    }
}

// Updates only views named "FlyingText". With skipDrawing the counter starts at -10, so views of
// pass 0 are not drawn until ten Draw calls have gone by; an active "FlyingText" view puts it back
// to 0, and drawing goes on as usual.
void Scene::UpdateDrawOnly(float dt, bool skipDrawing) {
    mDrawCounter = skipDrawing ? -10 : 0;
    const Array<View*> views(mActiveViews);
    for (View* view : views) {
        if (std::strcmp(view->GetName(), "FlyingText") == 0) {
            mDrawCounter = 0;
            view->Update(dt);
        }
    }
}

// Each call draws one pass: after Update the first Draw takes the views with mDrawPass 0, the
// second those with 1. A view whose pass is not reached before the next Update is not drawn in
// that frame.
void Scene::Draw() {
    for (View* view : Array<View*>(mActiveViews)) {
        if (view->mDrawPass == mDrawCounter) {
            view->Draw(mGraphics);
        }
    }
    ++mDrawCounter;
}

// The view activated earliest is asked first, and the first to answer true keeps the input from
// the rest. The loop runs on a copy so that a view may be activated or deactivated in response.
bool Scene::OnPointsDown(Point* points, int count) {
    for (View* view : Array<View*>(mActiveViews)) {
        if (view->OnPointsDown(points, count)) {
            return true;
        }
    }
    return false;
}

bool Scene::OnPointsUp(Point* points, int count) {
    for (View* view : Array<View*>(mActiveViews)) {
        if (view->OnPointsUp(points, count)) {
            return true;
        }
    }
    return false;
}

bool Scene::OnPointsMove(Point* points, int count) {
    for (View* view : Array<View*>(mActiveViews)) {
        if (view->OnPointsMove(points, count)) {
            return true;
        }
    }
    return false;
}

uint32_t Scene::GetID() const {
    return mBlock != nullptr ? Header(mBlock)->id : 0;
}

}  // namespace Dodov
