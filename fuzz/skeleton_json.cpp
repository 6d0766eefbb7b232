// Fuzzes the skeleton file reader, then poses and animates whatever it accepts. Every
// attachment path resolves to one region, so the fuzzer reaches skins and meshes too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/skeleton/Animator.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJsonReader.h"

namespace {

// Reads the input as a skeleton against a small atlas held in memory, then uses every skin and
// plays each animation in turn. One skeleton and one animator serve all the animations, so state
// left by one carries into the next. World transforms and bounds are computed once, after the last
// animation.
class NoTexturePages : public ve::AtlasPageLoader {
public:
    bool load(ve::AtlasPage& page, std::string&) override {
        page.width = page.height = 64;
        return true;
    }
    void unload(ve::AtlasPage&) override {}
};

class AnyRegionLoader : public ve::AttachmentLoader {
public:
    explicit AnyRegionLoader(const ve::Atlas* atlas) : AttachmentLoader(atlas) {}
    std::unique_ptr<ve::RegionAttachment> makeRegionAttachment(const std::string& name, const std::string&,
                                                               std::string& error) override {
        // Only the path is replaced, by the region name in the atlas text below; the attachment's
        // own name is passed on.
        return AttachmentLoader::makeRegionAttachment(name, "any", error);
    }
    std::unique_ptr<ve::MeshAttachment> makeMeshAttachment(ve::AttachmentKind kind, const std::string& name,
                                                           const std::string&, std::string& error) override {
        return AttachmentLoader::makeMeshAttachment(kind, name, "any", error);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Static, so the atlas is parsed once and shared by all inputs. The page loader is built
    // before it and so outlives it.
    static NoTexturePages pages;
    static std::string atlasError;
    static auto atlas = ve::Atlas::parse("p.png\nany\n  xy: 0, 0\n  size: 8, 8\n", "", atlasError, &pages);
    AnyRegionLoader loader(atlas.get());
    ve::SkeletonJsonReader reader(&loader);
    auto data = reader.readText(std::string(reinterpret_cast<const char*>(bytes), size));
    if (!data) return 0;
    ve::Skeleton skeleton(*data);
    ve::Animator animator(*data);
    for (const auto& skin : data->skins) skeleton.useSkin(skin.get());
    for (const auto& animation : data->animations) {
        animator.play(0, animation.get(), true);
        animator.queue(0, animation.get(), false, 0.1f);
        // The steps stand still, move a little, jump ahead and run backwards; each is applied and
        // its notices delivered before the next.
        for (float step : {0.0f, 0.3f, 2.5f, -1.0f}) {
            animator.update(step);
            animator.apply(skeleton);
            animator.deliverNotices();
        }
    }
    skeleton.computeWorld();
    skeleton.computeBounds();
    return 0;
}
