// Closing the calling thread's task-frame lists before the thread ends, for a process that ends
// without running thread destructors (kept apart from frame_pool.h, which every task includes).
#pragma once

namespace engine::detail {

// Gives the calling thread's kept blocks back to the heap and keeps none from then on, as the
// thread's end would; otherwise a leak check made before quick_exit counts them as lost.
void CloseThreadFrames() noexcept;

}  // namespace engine::detail
