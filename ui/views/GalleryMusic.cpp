/*
 * Resolves a track name to the two part names that play for it, using a constant table compiled
 * into the program. Find walks the rows from the top, stops at the first equal name and copies
 * that row's start and loop parts into the caller's strings. Nothing is kept between calls, so the
 * answer depends only on the name, and adding a track means adding a row.
 */
#include "ui/views/GalleryMusic.h"

namespace {

// The pointers refer to string literals, so a row owns nothing and stays valid for the whole run.
struct Track {
    const char* name;
    const char* intro;
    const char* loop;
};

// Names must stay unique: a second row with the same name would never be reached. Part names may
// repeat, as "blankmusic" does for tracks with only a loop.
const Track kTracks[] = {
    {"Menu", "menu_intro", "menu_loop"},
    {"SplashIntro", "blankmusic", "qz_intrologos"},
    {"Intro", "blankmusic", "qz_attract_c"},
    {"CharaSelect", "select_intro", "select_loop"},
    {"Story1", "qz_news_intro", "qz_news_loop"},
    {"Story2", "qz_k1_intro", "qz_k1_loop"},
    {"Story3", "qz21_intro", "qz21_loop"},
    {"Story4", "qz24_intro", "qz24_loop"},
    {"Story5", "qz_q5_intro", "qz_q5_loop"},
    {"Story6", "blankmusic", "qz_o1_loop"},
    {"Story7", "qz31_intro", "qz31_loop"},
    {"Story8", "qz_w4_intro", "qz_w4_loop"},
    {"Story9", "blankmusic", "qz_cat"},
    {"Story10", "qz_r2_intro", "qz_r2_loop"},
    {"Story11", "blankmusic", "qz_cat2"},
    {"Story12", "qz_u2_intro", "qz_u2_loop"},
    {"Story13", "qz_y1_intro", "qz_y1_loop"},
    {"Story14", "blankmusic", "qz_s3_extracredit"},
    {"Story15", "blankmusic", "qz02_dnb_loop"},
    {"Story16", "blankmusic", "qz03_dnb_loop"},
    {"Story17", "blankmusic", "qz06_dnb_loop"},
    {"Story18", "qz_f1_intro", "qz_f1_loop"},
    {"Training", "vant01_1", "vant01_2"},
    {"NewHalcyon", "vant02_1", "vant02_2"},
    {"Varnetti", "vant03_1", "vant03_2"},
    {"Annex8", "vant04_1", "vant04_2"},
    {"Cathedral", "vant05_1", "vant05_2"},
    {"Saltmere", "vant06_1", "vant06_2"},
    {"Elmbrook", "vant_elm_1", "vant_elm_2"},
    {"FinalAtrium", "vant_boss_1", "vant_boss_2"},
    {"Casino", "vant_casino_1", "vant_casino_2"},
    {"Rooftops", "vant_rooftops_1", "vant_rooftops_2"},
    {"RooftopsNight", "vant_nighttime_1", "vant_nighttime_2"},
    {"UnderBridge", "vant_underthebridge_1", "vant_underthebridge_2"},
    {"GlassyArbor", "vant_glasswaltz_1", "vant_glasswaltz_2"},
    {"NightmareCrest", "vant_nmc_1", "vant_nmc_2"},
    {"BathHouse", "vant_daraz_1_long", "vant_daraz_2"},
    {"BloodBath", "qz_bloody_intro_full", "qz_bloody_loop"},
    {"Gehenna", "qz_gehenna_1", "qz_gehenna_2"},
    {"Arena", "qz_arena_intro", "qz_arena_loop"},
    {"ArenaEmpty", "qz_emptyarena_intro", "qz_emptyarena_loop"},
    {"MART", "qz_train_intro", "qz_train_loop"},
    {"EndThemeJP", "blankmusic", "vant_end_AfterglowHymn"},
    {"EndThemeEN", "blankmusic", "vant_end_OneMomentMore"},
    {"SoundStage", "qz_rirur_1", "qz_rirur_2"},
    {"Boardwalk", "QZ_vavoruzi_intro", "QZ_vavoruzi_loop"},
};

}  // namespace

// Both pointers are written without a null check, so the caller passes two real strings. "Story9"
// gives "blankmusic" and "qz_cat".
bool GalleryMusic::Find(const std::string& name, std::string* intro, std::string* loop) {
    for (const Track& track : kTracks) {
        // One side is a std::string, so this compares characters, not addresses.
        if (name == track.name) {
            *intro = track.intro;
            *loop = track.loop;
            return true;
        }
    }
    return false;
}
