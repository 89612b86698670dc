/*
 * Lays the sequences of two document versions out as a picture and hands the change lines to the
 * items they tell of. A newer sequence is read first, then its older counterpart, and the nodes
 * drawn are entered by identity in one owner map; each line then climbs from its source node to
 * the nearest entry. Afterwards matched clips are compared by place to find moves, and sequences
 * without a change are dropped. Owners are indexes into the picture, so items are only appended
 * until that last step, which shifts the sequences.
 */
#include "changes/picture/PictureBuilder.h"

#include "changes/picture/TrackItems.h"

#include <optional>
#include <unordered_map>

namespace reelkeep {
namespace {

using platform::XmlNode;

// What a node of either document stands for in the picture.
struct Owner {
    // A ClipMarker lies on a track as a Mark does but takes no lines itself: they go on to the
    // clip it belongs to.
    enum class Kind { Clip, Mark, ClipMarker, Sequence };
    Kind kind = Kind::Sequence;
    std::size_t sequence = 0;
    std::size_t track = 0;
    std::size_t index = 0; // the clip, or the mark on the track (or on the sequence)
    bool onSequence = false;

    static Owner sequenceOwner(std::size_t sequence) { return {Kind::Sequence, sequence, 0, 0, false}; }
};

std::vector<XmlNode> topSequences(const platform::XmlDocument& document)
{
    // A sequence nested in a clip is left out, so a change inside it climbs to that clip.
    return document.node().nodesForXPath("//sequence[not(ancestor::clipitem)]").nodes;
}

bool isTimingLeaf(std::string_view name)
{
    return name == "start" || name == "end" || name == "in" || name == "out" || name == "duration";
}

// The kind of a change to a clip told by a leaf below it; child is the clip's own child on the way.
unsigned changeKind(XmlNode child, bool underEffect, bool underMarker)
{
    // What lies on the path decides before the child's name does. The name is that of the clip's
    // direct child, so a changed duration below the clip's file counts as other, not as timing.
    if (underEffect)
        return kEffectChange;
    if (underMarker)
        return kMarkerChange;
    const std::string_view name = child.name();
    if (name == "enabled")
        return kEnabledChange;
    if (name == "name")
        return kNameChange;
    return isTimingLeaf(name) ? kTimingChange : kOtherChange;
}

class PictureBuilder {
public:
    PictureBuilder(const PicturePairing& pairing, ChangePicture& picture) : m_pairing(pairing), m_picture(picture) {}

    void readSequences(const platform::XmlDocument& newDoc, const platform::XmlDocument& oldDoc);
    void attributeLines();
    void markMoves();
    void dropUnchangedSequences();

private:
    void readSequence(XmlNode sequence, ClipFate fate);
    void readTrack(XmlNode track, std::size_t trackIndex, ClipFate sequenceFate);
    void readOlderSide(XmlNode older, std::size_t sequenceIndex);
    void readOlderTrack(XmlNode track, std::size_t trackIndex);
    std::optional<std::size_t> newerTrackIndex(XmlNode olderTrack, const SequenceTrack& fallback) const;
    void addClip(const TrackItem& item, std::size_t trackIndex, ClipFate fate);
    void addMark(const TrackItem& item, std::size_t trackIndex, ClipFate fate);
    void addSequenceMarker(XmlNode marker, ClipFate fate);
    void addClipMarker(XmlNode marker, const TrackItem& clip, std::size_t trackIndex, ClipFate fate);
    void attribute(std::size_t line, const LineSource& source);
    void apply(const Owner& owner, std::size_t line, unsigned kind);
    ClipFate fateOfNewer(XmlNode item, ClipFate sequenceFate) const;

    // Needs a sequence that readSequence has begun. The add methods write to it, so the older side
    // of a sequence has to be read before the next sequence starts.
    PictureSequence& current() { return m_picture.sequences.back(); }
    std::size_t currentIndex() const { return m_picture.sequences.size() - 1; }

    const PicturePairing& m_pairing;
    ChangePicture& m_picture;
    // Holds nodes of both documents; a matched older item shares the owner of its newer one, so
    // lines from either side reach the same place.
    std::unordered_map<const void*, Owner> m_owners;
    // A track's position in its own sequence's tracks, entered by readSequence.
    std::unordered_map<const void*, std::size_t> m_trackIndex;
    // Matched clips: the newer clip's owner and the older item with its place and track.
    struct Counterpart {
        Owner owner;
        TrackItem older;
        std::size_t olderTrack = 0;
    };
    std::vector<Counterpart> m_counterparts;
};

void PictureBuilder::readSequences(const platform::XmlDocument& newDoc, const platform::XmlDocument& oldDoc)
{
    for (XmlNode sequence : topSequences(newDoc)) {
        const XmlNode older = m_pairing.olderOf(sequence);
        readSequence(sequence, older ? ClipFate::Changed : ClipFate::Added);
        // Comes after the newer side because matched older items look up the owners entered there.
        if (older)
            readOlderSide(older, currentIndex());
    }
    // Removed sequences follow the newer ones and are read from the older document by the same
    // path.
    for (XmlNode sequence : topSequences(oldDoc)) {
        if (m_pairing.wasRemoved(sequence))
            readSequence(sequence, ClipFate::Removed);
    }
}

void PictureBuilder::readSequence(XmlNode sequence, ClipFate fate)
{
    // This reference holds to the end of the method, since no other sequence is added meanwhile.
    PictureSequence& picture = m_picture.sequences.emplace_back();
    picture.name = itemName(sequence);
    picture.fate = fate;
    picture.extent = sequenceExtent(sequence);
    picture.ruler = rulerTicks(sequence, picture.extent);
    m_owners[sequence.identity()] = Owner::sequenceOwner(currentIndex());
    // In a matched sequence the items are judged one by one; an added or removed sequence passes
    // its fate to all its items.
    const ClipFate itemFate = fate == ClipFate::Changed ? ClipFate::Unchanged : fate;
    for (const SequenceTrack& track : sequenceTracks(sequence)) {
        m_trackIndex[track.node.identity()] = picture.tracks.size();
        picture.tracks.push_back(PictureTrack{track.medium, track.number, {}, {}});
        readTrack(track.node, picture.tracks.size() - 1, itemFate);
    }
    for (XmlNode marker : markersOf(sequence))
        addSequenceMarker(marker, fate == ClipFate::Removed ? fate : fateOfNewer(marker, itemFate));
}

ClipFate PictureBuilder::fateOfNewer(XmlNode item, ClipFate sequenceFate) const
{
    if (sequenceFate != ClipFate::Unchanged)
        return sequenceFate;
    return m_pairing.wasAdded(item) ? ClipFate::Added : ClipFate::Unchanged;
}

void PictureBuilder::readTrack(XmlNode track, std::size_t trackIndex, ClipFate sequenceFate)
{
    for (const TrackItem& item : trackItems(track)) {
        const ClipFate fate = sequenceFate == ClipFate::Removed ? sequenceFate : fateOfNewer(item.node, sequenceFate);
        if (item.isTransition) {
            addMark(item, trackIndex, fate);
            continue;
        }
        addClip(item, trackIndex, fate);
        // Markers of an added or removed clip take over its fate; those of a kept clip are looked
        // up one by one.
        for (XmlNode marker : markersOf(item.node))
            addClipMarker(marker, item, trackIndex, fate == ClipFate::Unchanged ? fateOfNewer(marker, fate) : fate);
    }
}

void PictureBuilder::addClip(const TrackItem& item, std::size_t trackIndex, ClipFate fate)
{
    PictureTrack& track = current().tracks[trackIndex];
    PictureClip& clip = track.clips.emplace_back();
    clip.name = itemName(item.node);
    clip.place = item.place;
    clip.enabled = itemEnabled(item.node);
    clip.fate = fate;
    // An index rather than a pointer, because a clip added later can move the vector's storage.
    m_owners[item.node.identity()] =
        Owner{Owner::Kind::Clip, currentIndex(), trackIndex, track.clips.size() - 1, false};
}

void PictureBuilder::addMark(const TrackItem& item, std::size_t trackIndex, ClipFate fate)
{
    PictureTrack& track = current().tracks[trackIndex];
    track.marks.push_back(PictureMark{MarkKind::Transition, itemName(item.node), item.place, fate, {}});
    m_owners[item.node.identity()] =
        Owner{Owner::Kind::Mark, currentIndex(), trackIndex, track.marks.size() - 1, false};
}

void PictureBuilder::addSequenceMarker(XmlNode marker, ClipFate fate)
{
    PictureSequence& sequence = current();
    sequence.marks.push_back(PictureMark{MarkKind::Marker, itemName(marker), sequenceMarkerPlace(marker), fate, {}});
    // The 0 names no track: onSequence makes apply look in the sequence's own marks.
    m_owners[marker.identity()] = Owner{Owner::Kind::Mark, currentIndex(), 0, sequence.marks.size() - 1, true};
}

void PictureBuilder::addClipMarker(XmlNode marker, const TrackItem& clip, std::size_t trackIndex, ClipFate fate)
{
    PictureTrack& track = current().tracks[trackIndex];
    // The place is worked out from the clip, so callers pass the clip of the marker's own version.
    track.marks.push_back(PictureMark{MarkKind::Marker, itemName(marker), clipMarkerPlace(marker, clip), fate, {}});
    m_owners[marker.identity()] =
        Owner{Owner::Kind::ClipMarker, currentIndex(), trackIndex, track.marks.size() - 1, false};
}

void PictureBuilder::readOlderSide(XmlNode older, std::size_t sequenceIndex)
{
    // Catches lines whose older node has no nearer owner, such as a removed track.
    m_owners[older.identity()] = Owner::sequenceOwner(sequenceIndex);
    for (const SequenceTrack& track : sequenceTracks(older)) {
        // An older track without a place in the newer sequence is not drawn; lines from it climb
        // to the sequence entered above.
        if (const std::optional<std::size_t> index = newerTrackIndex(track.node, track))
            readOlderTrack(track.node, *index);
    }
    for (XmlNode marker : markersOf(older)) {
        // A removed marker is drawn beside the newer ones, while a matched one leads to the mark
        // already there.
        if (m_pairing.wasRemoved(marker))
            addSequenceMarker(marker, ClipFate::Removed);
        else if (const XmlNode newer = m_pairing.newerOf(marker); newer && m_owners.contains(newer.identity()))
            m_owners[marker.identity()] = m_owners[newer.identity()];
    }
}

// The newer track an older one became, or else the one of the same medium and number.
std::optional<std::size_t> PictureBuilder::newerTrackIndex(XmlNode olderTrack, const SequenceTrack& fallback) const
{
    // The pairing outranks the number: an older V2 matched to what is now V3 puts its items on V3.
    if (const auto found = m_trackIndex.find(m_pairing.newerOf(olderTrack).identity()); found != m_trackIndex.end())
        return found->second;
    const std::vector<PictureTrack>& tracks = m_picture.sequences.back().tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].medium == fallback.medium && tracks[i].number == fallback.number)
            return i;
    }
    return std::nullopt;
}

void PictureBuilder::readOlderTrack(XmlNode track, std::size_t trackIndex)
{
    for (const TrackItem& item : trackItems(track)) {
        // Removed items join the newer track at their old place in time, but at the end of its
        // list, so the indexes already held by owners stay right.
        if (m_pairing.wasRemoved(item.node)) {
            if (item.isTransition)
                addMark(item, trackIndex, ClipFate::Removed);
            else
                addClip(item, trackIndex, ClipFate::Removed);
            continue;
        }
        const XmlNode newer = m_pairing.newerOf(item.node);
        const auto owner = m_owners.find(newer.identity());
        // Without a drawn counterpart the item gets no owner, and lines from it climb further up.
        if (!newer || owner == m_owners.end())
            continue;
        m_owners[item.node.identity()] = owner->second;
        if (item.isTransition)
            continue;
        // The older track is kept as the index it was mapped to, which lets markMoves compare it
        // with the clip's own.
        m_counterparts.push_back({owner->second, item, trackIndex});
        for (XmlNode marker : markersOf(item.node)) {
            if (m_pairing.wasRemoved(marker))
                addClipMarker(marker, item, trackIndex, ClipFate::Removed);
        }
    }
}

void PictureBuilder::attributeLines()
{
    const std::vector<LineSource>& sources = m_pairing.sources();
    for (std::size_t line = 0; line < m_picture.lines.size(); ++line) {
        // Lines and sources belong together by position alone. With 5 lines and 4 sources no line
        // can be placed, so all 5 go to the project.
        if (line < sources.size() && sources.size() == m_picture.lines.size())
            attribute(line, sources[line]);
        else
            m_picture.projectLines.push_back(line);
    }
}

// The line belongs to the nearest clip, transition or sequence above its source; a clip's marker on
// the way shows the change too.
void PictureBuilder::attribute(std::size_t line, const LineSource& source)
{
    bool underEffect = false;
    bool underMarker = false;
    XmlNode child;
    // child trails node by one step, so on reaching a clip it is the clip's direct child that
    // changeKind reads. The climb ends above the root element.
    for (XmlNode node = source.node; node && node.isElement(); child = node, node = node.parent()) {
        const auto found = m_owners.find(node.identity());
        if (found != m_owners.end() && found->second.kind == Owner::Kind::ClipMarker) {
            // The marker is shown as changed, and the climb goes on so that the clip gets the
            // line, with the marker flag unless an effect was on the way.
            apply(found->second, line, 0);
            underMarker = true;
            continue;
        }
        if (found != m_owners.end()) {
            // A line about the item as a whole, such as an added clip, has no child on the way and
            // so no kind.
            const unsigned kind = node == source.node ? 0 : changeKind(child, underEffect, underMarker);
            apply(found->second, line, kind);
            return;
        }
        underEffect = underEffect || node.hasName("filter") || node.hasName("effect");
    }
    m_picture.projectLines.push_back(line);
}

void PictureBuilder::apply(const Owner& owner, std::size_t line, unsigned kind)
{
    PictureSequence& sequence = m_picture.sequences[owner.sequence];
    const auto touched = [](ClipFate& fate) {
        // An item already Added or Removed keeps that fate when a line reaches it.
        if (fate == ClipFate::Unchanged)
            fate = ClipFate::Changed;
    };
    switch (owner.kind) {
    case Owner::Kind::Clip: {
        PictureClip& clip = sequence.tracks[owner.track].clips[owner.index];
        clip.lines.push_back(line);
        // Flags add up over the lines: a timing and a name change give 1 | 16 = 17.
        clip.kinds |= kind;
        touched(clip.fate);
        break;
    }
    case Owner::Kind::ClipMarker:
        touched(sequence.tracks[owner.track].marks[owner.index].fate);
        break;
    case Owner::Kind::Mark: {
        PictureMark& mark =
            owner.onSequence ? sequence.marks[owner.index] : sequence.tracks[owner.track].marks[owner.index];
        mark.lines.push_back(line);
        touched(mark.fate);
        break;
    }
    case Owner::Kind::Sequence:
        sequence.lines.push_back(line);
        break;
    }
}

// A clip that kept its length but sits elsewhere, or on another track, was moved.
void PictureBuilder::markMoves()
{
    for (const Counterpart& counterpart : m_counterparts) {
        PictureClip& clip = m_picture.sequences[counterpart.owner.sequence]
                                .tracks[counterpart.owner.track]
                                .clips[counterpart.owner.index];
        const PictureSpan old = counterpart.older.place;
        const bool otherTrack = counterpart.olderTrack != counterpart.owner.track;
        // From 100–150 to 120–170 the length stays 50, so the clip moved; from 100–150 to 110–150
        // it shrank to 40 and counts as trimmed. A clip pushed along by an insertion before it
        // counts as moved too.
        const bool shifted = old.start != clip.place.start && old.end - old.start == clip.place.end - clip.place.start;
        if (!otherTrack && !shifted)
            continue;
        // Replaces Changed, but the lines and kinds stay on the clip, so edits made besides the
        // move still show.
        clip.fate = ClipFate::Moved;
        clip.oldPlace = old;
        clip.oldTrack = counterpart.olderTrack;
    }
}

bool hasChanges(const PictureSequence& sequence)
{
    if (sequence.fate != ClipFate::Changed || !sequence.lines.empty())
        return true;
    // Lines given to clips and marks need no check of their own, since apply changes the fate of
    // an unchanged one; a sequence's fate it leaves alone, hence the look at its lines above.
    for (const PictureTrack& track : sequence.tracks) {
        for (const PictureClip& clip : track.clips) {
            if (clip.fate != ClipFate::Unchanged)
                return true;
        }
        for (const PictureMark& mark : track.marks) {
            if (mark.fate != ClipFate::Unchanged)
                return true;
        }
    }
    for (const PictureMark& mark : sequence.marks) {
        if (mark.fate != ClipFate::Unchanged)
            return true;
    }
    return false;
}

void PictureBuilder::dropUnchangedSequences()
{
    // Shifts the sequence indexes that owners and counterparts hold, so nothing may look them up
    // afterwards.
    std::erase_if(m_picture.sequences, [](const PictureSequence& s) { return !hasChanges(s); });
}

} // namespace

ChangePicture buildChangePicture(const platform::XmlDocument& newDoc, const platform::XmlDocument& oldDoc,
                                 std::vector<std::string> lines, const PicturePairing& pairing)
{
    ChangePicture picture;
    // Has to be set before attributeLines, which goes by the length of this list.
    picture.lines = std::move(lines);
    PictureBuilder builder(pairing, picture);
    // Fills the owners that attributeLines climbs to and the counterparts that markMoves compares.
    builder.readSequences(newDoc, oldDoc);
    builder.attributeLines();
    builder.markMoves();
    builder.dropUnchangedSequences();
    return picture;
}

} // namespace reelkeep
