#pragma once
// The news bundle with its cache and packaged fallback. One instance, GameState::pNewsManager.

// TODO: minimal news manager, created empty; the web subsystem fills it.
class NewsManager final {};
