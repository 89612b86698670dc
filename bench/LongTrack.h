#pragma once

// One track of clips, 50 frames each, every tenth changed with one line: the long sequence the
// picture benchmarks draw.
#include "changes/picture/ChangePicture.h"

#include <string>

namespace {

reelkeep::ChangePicture longTrack(std::size_t clips)
{
    reelkeep::ChangePicture picture;
    reelkeep::PictureSequence& sequence = picture.sequences.emplace_back();
    sequence.name = "Long sequence";
    reelkeep::PictureTrack& track = sequence.tracks.emplace_back();
    for (std::size_t i = 0; i < clips; ++i) {
        reelkeep::PictureClip& clip = track.clips.emplace_back();
        clip.name = "Clip " + std::to_string(i);
        clip.place = {static_cast<std::int64_t>(i) * 50, static_cast<std::int64_t>(i) * 50 + 50};
        if (i % 10 == 0) {
            clip.fate = reelkeep::ClipFate::Changed;
            clip.kinds = reelkeep::kTimingChange;
            clip.lines.push_back(picture.lines.size());
            picture.lines.push_back("In Point of " + clip.name + " changed");
        }
    }
    sequence.extent = {0, static_cast<std::int64_t>(clips) * 50};
    return picture;
}

} // namespace
