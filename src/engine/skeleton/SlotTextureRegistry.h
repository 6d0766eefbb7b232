// A process-wide map from a name to a texture that the skeleton page loader consults before the
// texture cache, so a picture already in memory can be shown in a slot under any name. The
// registry does not keep textures alive: whoever registers one removes it before letting it go.
// Safe to use from any thread.
#pragma once

#include <string>

namespace ve {

class Texture;

// Inserts the pair unless the name is already registered.
void _addSlotAttachmentTexture(const std::string& name, Texture* texture);
// The texture registered under the name, or null.
Texture* _getSlotAttachmentTexture(const std::string& name);
// The same with one reference for the caller, taken under the registry's lock: a thread
// other than the registering one holds the texture before its owner can let it go.
Texture* retainSlotAttachmentTexture(const std::string& name);
void _removeSlotAttachmentTexture(const std::string& name);
void _clearSlotAttachmentTexture();

} // namespace ve
