// Particle descriptions: every particle node of the layouts names one of these files.
#pragma once

#include <string>

namespace content {

// The description file of a particle node, by the node's name ("Particle_change", ...).
std::string particleFile(const std::string& nodeName);

} // namespace content
