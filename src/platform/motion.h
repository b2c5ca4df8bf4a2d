// Whether the one who looks at the screen asked for still pictures (the page's
// prefers-reduced-motion): the title then shows no twinkle. Only the page can say
// so; the window and the runner always animate.
#pragma once

namespace plat {

bool reduced_motion();

}  // namespace plat
