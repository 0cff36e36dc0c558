"""Every asset the game names, by the screen that uses it. Importing this module registers
every job (agen.registry); each pics_* module is a table of pictures with their sizes."""
from . import pics_menu  # noqa: F401
from . import skeletons  # noqa: F401
from . import pics_bath  # noqa: F401
from . import pics_level  # noqa: F401
from . import sounds  # noqa: F401
from . import particles  # noqa: F401
from . import lang  # noqa: F401
from . import pics_makeover  # noqa: F401
from . import pics_dressup  # noqa: F401
from . import pics_pool  # noqa: F401
from . import pics_beach  # noqa: F401
from . import appicon  # noqa: F401
