#pragma once
// The process's life around GameState: the command-line text, the SDL event pump and the loop
// that runs one GameState::FrameUpdate per pass. main wraps RunGame and ends with _Exit(0), so
// tests drive these functions instead of main. Main thread only.

#include <string>

union SDL_Event;
struct SDL_Window;

// Every argument after the program path, joined with single blanks.
std::string JoinCommandLine(int argc, const char* const* argv);

// Dispatches one SDL event to the shutdown request, the window flags and the input manager.
// Always true.
bool ProcessEvent(const SDL_Event* event);
void CheckWindowFlagsForFocus(SDL_Window* window);
void CheckWindowFlagsForMinimize(SDL_Window* window);
// Performs the focus and minimise refreshes that window events asked for.
void CheckSignals();

// Drains the events and runs frames until GameState::ShutdownRequest; returns the frame count.
int RunMainLoop();

// Arms the crash reporter, starts the game, loops, traces the frame rate and shuts down.
// Everything main does except ending the process.
void RunGame(int argc, const char* const* argv);
