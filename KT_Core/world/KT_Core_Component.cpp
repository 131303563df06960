/** @file KT_Core_Component.cpp The game core library: the world, people, clubs, competitions and the informer. */
// Keeps the library non-empty until its first classes land.
namespace KT_Core_Component {
int Placeholder() { return 0; }
}
