// SkeletonNode: frame update, notice routing and batched drawing.
#include "engine/skeleton/SkeletonNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace ve {

namespace {

const char* kTag = "SkeletonNode";
// Indices are 16-bit, so a batch holds at most this many vertices.
const size_t kMaxBatchVertices = 65535;

// Blend functions for a slot's mode; pictures with straight alpha get their colour scaled by
// alpha in the blend instead of in the vertex colour.
BlendFunc blendFor(SlotBlend blend, bool premultiplied) {
    unsigned int source = premultiplied ? BlendFactor::ONE : BlendFactor::SRC_ALPHA;
    switch (blend) {
    case SlotBlend::Additive:
        return BlendFunc{source, BlendFactor::ONE};
    case SlotBlend::Multiply:
        return BlendFunc{BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA};
    case SlotBlend::Screen:
        return BlendFunc{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_COLOR};
    default:
        return BlendFunc{source, BlendFactor::ONE_MINUS_SRC_ALPHA};
    }
}

uint8_t toByte(float value) {
    // Products of several colours can leave 0..1, and converting an out-of-range float to a byte
    // is undefined, so the clamp comes first. Rounding is to nearest: 0.5 gives 127.5 and becomes
    // 128.
    value = std::min(1.0f, std::max(0.0f, value));
    return static_cast<uint8_t>(std::lround(value * 255.0f));
}

} // namespace

SkeletonNode::SkeletonNode() = default;

// Members go in reverse order of declaration: the animator and skeleton before the data they were
// built on, then the data, the atlas and last the loader. Keep that order in the class when adding
// members.
SkeletonNode::~SkeletonNode() = default;

SkeletonNode* SkeletonNode::createWithData(SkeletonData* data, bool ownsData) {
    if (!data) return nullptr;
    auto* node = new SkeletonNode();
    // Ownership passes before init runs, so with ownsData the data belongs to the node even when
    // init fails; the caller must not delete it afterwards.
    if (ownsData) node->m_ownedData.reset(data);
    return created(node, node->initWithData(data));
}

SkeletonNode* SkeletonNode::createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                           float scale) {
    auto* node = new SkeletonNode();
    return created(node, node->initWithFiles(skeletonFile, atlasFile, scale));
}

SkeletonNode* SkeletonNode::createWithFile(const std::string& skeletonFile, Atlas* atlas, float scale) {
    auto* node = new SkeletonNode();
    return created(node, node->initWithFile(skeletonFile, atlas, scale));
}

bool SkeletonNode::initWithFiles(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    std::string error;
    std::unique_ptr<Atlas> atlas = Atlas::readFile(atlasFile, error);
    if (!atlas) {
        VE_LOGW(kTag, "%s: %s", atlasFile.c_str(), error.c_str());
        return false;
    }
    // The atlas stays in the local pointer until the skeleton has loaded, so a failure here frees
    // it on return. Moving the unique_ptr into the member afterwards leaves the Atlas at the same
    // address, so the loader's pointer to it stays good.
    if (!initWithFile(skeletonFile, atlas.get(), scale)) return false;
    m_ownedAtlas = std::move(atlas);
    return true;
}

bool SkeletonNode::initWithFile(const std::string& skeletonFile, Atlas* atlas, float scale) {
    if (!atlas) return false;
    auto loader = std::make_unique<AttachmentLoader>(atlas);
    SkeletonJsonReader reader(loader.get());
    reader.setScale(scale);
    std::unique_ptr<SkeletonData> data = reader.readFile(skeletonFile);
    if (!data) {
        VE_LOGW(kTag, "%s: %s", skeletonFile.c_str(), reader.getError().c_str());
        return false;
    }
    m_ownedLoader = std::move(loader);
    m_ownedData = std::move(data);
    return initWithData(m_ownedData.get());
}

bool SkeletonNode::initWithData(const SkeletonData* data) {
    // Null data is rejected before the base class is initialised. Until this method succeeds
    // m_skeleton and m_animator are null, and the forwarding methods use them unchecked.
    if (!data || !Node::init()) return false;
    m_data = data;
    m_skeleton = std::make_unique<Skeleton>(*data);
    m_animator = std::make_unique<Animator>(*data);
    // The callback captures the bare node pointer; the animator holding it is owned by this node.
    m_animator->setListener([this](const PlaybackNotice& notice) {
        onTrackEntryEvent(notice);
        onAnimationStateEvent(notice);
    });
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Playback* SkeletonNode::play(int track, const std::string& name, bool loop) {
    Playback* entry = m_animator->play(track, name, loop);
    // An unknown name is only logged at debug level and returned as null, so callers must check
    // the entry before setting anything on it.
    if (!entry) VE_LOGD(kTag, "no animation \"%s\"", name.c_str());
    return entry;
}

Playback* SkeletonNode::queue(int track, const std::string& name, bool loop, float delay) {
    Playback* entry = m_animator->queue(track, name, loop, delay);
    if (!entry) VE_LOGD(kTag, "no animation \"%s\"", name.c_str());
    return entry;
}

Playback* SkeletonNode::getPlayback(int track) const {
    return m_animator->getPlayback(track);
}

void SkeletonNode::stopTrack(int track) {
    m_animator->stopTrack(track);
}

void SkeletonNode::stopAllTracks() {
    m_animator->stopAllTracks();
}

bool SkeletonNode::setMixDuration(const std::string& from, const std::string& to, float duration) {
    return m_animator->setMixDuration(from, to, duration);
}

void SkeletonNode::setDefaultMixDuration(float duration) {
    m_animator->setDefaultMixDuration(duration);
}

void SkeletonNode::update(float dt) {
    // The order matters: time advances, the tracks are applied to the bones and slots, and world
    // transforms follow from that pose. Notices go last, so a handler sees the finished pose of
    // this step, and a play() made inside it shows from the next update. With a time scale of 0.5,
    // a 0.02 s frame advances the animator by 0.01 s.
    m_animator->update(dt * m_timeScale);
    m_animator->apply(*m_skeleton);
    m_skeleton->computeWorld();
    m_animator->deliverNotices();
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonNode::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void SkeletonNode::onTrackEntryEvent(const PlaybackNotice&) {}

// The handler slots are called only from here, so an override that does not call this version
// silences all four of them.
void SkeletonNode::onAnimationStateEvent(const PlaybackNotice& notice) {
    switch (notice.kind) {
    case PlaybackNoticeKind::Start:
        if (m_startHandler) m_startHandler(notice.track);
        break;
    case PlaybackNoticeKind::End:
        if (m_endHandler) m_endHandler(notice.track);
        break;
    case PlaybackNoticeKind::Complete:
        if (m_completionHandler) m_completionHandler(notice.track, notice.loopCount);
        break;
    case PlaybackNoticeKind::Event:
        if (m_eventHandler && notice.event) m_eventHandler(notice.track, *notice.event);
        break;
    }
}

Rect SkeletonNode::getSkeletonBounds() const {
    SkeletonBounds bounds = m_skeleton->computeBounds();
    if (bounds.empty) return Rect();
    return Rect(bounds.x, bounds.y, bounds.width, bounds.height);
}

Rect SkeletonNode::getBoundingBox() const {
    Rect local = getSkeletonBounds();
    const Mat4& toParent = getNodeToParentTransform();
    // All four corners are mapped because a rotation can make any of them the extreme one. A box
    // from (0,0) to (2,1) turned a quarter turn counter-clockwise spans x -1..0 and y 0..2, so
    // width and height swap.
    const Vec2 corners[4] = {Vec2(local.getMinX(), local.getMinY()), Vec2(local.getMaxX(), local.getMinY()),
                             Vec2(local.getMinX(), local.getMaxY()), Vec2(local.getMaxX(), local.getMaxY())};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toParent.transformPoint(corners[i]);
        // The first corner seeds the limits. Starting from the zeros instead would pull the
        // parent's origin into the box: corners at x 10 to 20 would give a minimum of 0.
        minX = i ? std::min(minX, p.x) : p.x;
        maxX = i ? std::max(maxX, p.x) : p.x;
        minY = i ? std::min(minY, p.y) : p.y;
        maxY = i ? std::max(maxY, p.y) : p.y;
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Fills the vertex and index arrays for every drawn slot and splits them into batches of
// equal texture and blend.
void SkeletonNode::buildGeometry() {
    // Everything is rebuilt on each draw; clear() keeps the vectors' capacity, so steady frames
    // need few allocations.
    m_vertices.clear();
    m_indices.clear();
    m_batches.clear();
    const Color3B& tint = getDisplayedColor();
    float nodeR = tint.r / 255.0f, nodeG = tint.g / 255.0f, nodeB = tint.b / 255.0f;
    float nodeA = getDisplayedOpacity() / 255.0f;
    const SkeletonColor& whole = m_skeleton->color;
    for (const Slot* slot : m_skeleton->getDrawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment || !attachment->getTexture()) continue;
        float a = whole.a * slot->color.a * attachment->a * nodeA;
        if (a <= 0) continue;
        int count = attachment->getVertexCount();
        // An attachment is never split, so one with more vertices than a whole batch can hold is
        // left out.
        if (count <= 0 || static_cast<size_t>(count) > kMaxBatchVertices) continue;
        Texture* texture = attachment->getTexture();
        bool premultiplied = texture->hasPremultipliedAlpha();
        // For premultiplied textures the vertex colour carries the alpha too: full red at alpha
        // 0.5 is stored as 128, while for a straight texture it stays 255.
        float scale = premultiplied ? a : 1.0f;
        Color4B color(toByte(whole.r * slot->color.r * attachment->r * nodeR * scale),
                      toByte(whole.g * slot->color.g * attachment->g * nodeG * scale),
                      toByte(whole.b * slot->color.b * attachment->b * nodeB * scale), toByte(a));
        BlendFunc blend = blendFor(slot->getData().blend, premultiplied);
        // Only the latest batch is extended, which preserves the draw order: slots with textures
        // A, B, A give three batches, not two. The size limit also starts a new one: 65000
        // vertices plus 600 would pass 65535.
        if (m_batches.empty() || m_batches.back().texture != texture || m_batches.back().blend != blend ||
            m_batches.back().vertexCount + count > kMaxBatchVertices)
            m_batches.push_back(Batch{texture, blend, m_vertices.size(), 0, m_indices.size(), 0});
        // Taken after the possible push_back, which may reallocate the vector and would invalidate
        // an earlier reference.
        Batch& batch = m_batches.back();

        // Scratch space shared by all slots, holding an x and y pair per vertex.
        m_world.resize(static_cast<size_t>(count) * 2);
        attachment->worldVertices(*slot, m_world.data());
        const float* uvs = attachment->getUVs();
        for (int i = 0; i < count; ++i) {
            V3F_C4B_T2F vertex;
            vertex.position = {m_world[i * 2], m_world[i * 2 + 1], 0.0f};
            vertex.color = color;
            vertex.texCoord = {uvs[i * 2], uvs[i * 2 + 1]};
            m_vertices.push_back(vertex);
        }
        const unsigned short* triangles = attachment->getTriangles();
        int indexCount = attachment->getTriangleIndexCount();
        // Attachment indices start at 0 and are shifted by the vertices already in the batch:
        // after a slot of 4 vertices, 0, 1, 2 become 4, 5, 6. The vertex count may therefore grow
        // only after this loop.
        for (int i = 0; i < indexCount; ++i)
            m_indices.push_back(static_cast<uint16_t>(batch.vertexCount + triangles[i]));
        batch.vertexCount += count;
        batch.indexCount += indexCount;
    }
}

void SkeletonNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    buildGeometry();
    if (m_batches.empty()) return;
    ProgramState* state = ProgramState::getOrCreateShared("PositionTextureColor");
    if (!state) return;
    while (m_commands.size() < m_batches.size()) m_commands.push_back(std::make_unique<TrianglesCommand>());
    // Commands are pooled between draws and the pool never shrinks. Each sits behind its own
    // unique_ptr, so growing the vector does not move a command whose address the renderer was
    // given.
    for (size_t i = 0; i < m_batches.size(); ++i) {
        const Batch& batch = m_batches[i];
        TrianglesCommand::Triangles triangles;
        // Indices count from the batch's own first vertex, hence the offset pointer. Both pointers
        // lead into the member arrays, so they are taken only once buildGeometry() has finished
        // growing them, and hold until its next run.
        triangles.vertices = m_vertices.data() + batch.firstVertex;
        triangles.indices = m_indices.data() + batch.firstIndex;
        triangles.vertexCount = static_cast<unsigned int>(batch.vertexCount);
        triangles.indexCount = static_cast<unsigned int>(batch.indexCount);
        m_commands[i]->init(getGlobalZOrder(), batch.texture, state, batch.blend, triangles, transform,
                            flags);
        renderer->addCommand(m_commands[i].get());
    }
}

} // namespace ve
