// The kinds of node a layout file can describe, shared by both layout readers. A file kind
// the reader does not know maps to JsonNodeNone, and that node is skipped with its subtree.
#pragma once

enum JsonNodeType {
    JsonNodeNone = 0,
    JsonNodeLayer = 1,
    JsonNodeSprite = 2,
    JsonNodeButton = 3,
    JsonNodeLabel = 4,
    JsonNodeSkeleton = 5,
    JsonNodeBMFont = 6,
    JsonNodeScrollView = 7,
    JsonNodeListView = 8,
    JsonNodePageView = 9,
    // The kinds below exist in version-2 files only.
    JsonNodeImageView = 10,
    JsonNodeParticle = 11,
    JsonNodeLayout = 12,
    JsonNodeTiledMap = 13,
};

// True for the three list kinds that become scroll layers.
inline bool isJsonNodeScrollKind(int type) {
    return type == JsonNodeScrollView || type == JsonNodeListView || type == JsonNodePageView;
}
