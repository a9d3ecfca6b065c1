// The timeline of the title's frames on several threads: the calling
// thread's steps between the render's stages, and per stage its wall
// time, when its last worker began and its last job ended, its jobs'
// processor time added and the greedy end (the stage's end had its jobs'
// processor times run in their order on the threads, each taken by the
// first thread free). Medians over the frames timed.
#pragma once

#include <cstdio>

class TorvaRenderer;

// Renders `frames` frames after an untimed one on `threads` threads with
// the timeline told, and prints it to `out`.
void printTitleTimeline(TorvaRenderer& renderer, int threads, int frames, std::FILE* out);
