"""The catalogue machinery: every asset is a job with a recipe (the drawing or synthesis
function, its parameters and the source of the code it runs). A job whose recipe digest is
unchanged is not redone."""
import hashlib
import inspect
import os

JOBS = {}        # job name -> Job, in registration order
FAMILIES = {}    # printf pattern -> list of argument tuples the game uses
_SRC_CACHE = {}

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED_SOURCES = ('style.py', 'princess.py', 'registry.py')


class Job:
    def __init__(self, name, kind, func, params, outputs, note=''):
        self.name = name
        self.kind = kind
        self.func = func
        self.params = params
        self.outputs = outputs
        self.note = note
        self.module = func.__module__

    def digest(self):
        h = hashlib.sha1()
        h.update(self.kind.encode())
        h.update(self.name.encode())
        h.update(stable_repr(sorted(self.params.items())).encode())
        h.update(source_digest(self.module).encode())
        return h.hexdigest()[:16]

    def recipe(self):
        fn = '%s.%s' % (self.module.split('.')[-1], self.func.__name__)
        args = ', '.join('%s=%s' % (k, stable_repr(v)) for k, v in sorted(self.params.items()) if k not in ('w', 'h'))
        return '%s(%s)' % (fn, args) + (' - ' + self.note if self.note else '')


def stable_repr(v):
    """repr() without what changes from run to run: a function parameter is named by its module
    and name, not by its address, so the digest and the manifest repeat."""
    if callable(v):
        return '<function %s.%s>' % (v.__module__.split('.')[-1], getattr(v, '__qualname__', repr(v)))
    if isinstance(v, (list, tuple)):
        inner = ', '.join(stable_repr(x) for x in v)
        if isinstance(v, tuple):
            return '(%s%s)' % (inner, ',' if len(v) == 1 else '')
        return '[%s]' % inner
    if isinstance(v, dict):
        return '{%s}' % ', '.join('%s: %s' % (stable_repr(k), stable_repr(x)) for k, x in v.items())
    return repr(v)


def source_digest(module):
    if module not in _SRC_CACHE:
        h = hashlib.sha1()
        files = list(SHARED_SOURCES)
        files.append(module.split('.')[-1] + '.py')
        for f in files:
            p = os.path.join(HERE, f)
            if os.path.exists(p):
                with open(p, 'rb') as fh:
                    h.update(fh.read())
        _SRC_CACHE[module] = h.hexdigest()
    return _SRC_CACHE[module]


def add(job):
    if job.name in JOBS:
        raise ValueError('asset registered twice: ' + job.name)
    for o in job.outputs:
        for other in JOBS.values():
            if o in other.outputs:
                raise ValueError('output %s made by %s and %s' % (o, other.name, job.name))
    JOBS[job.name] = job
    return job


def picture(name, w, h, func, opaque=False, note='', **params):
    """A PNG of w x h pixels drawn by func(ctx, w, h, **params); opaque pictures are written
    without an alpha channel (full-screen backgrounds)."""
    p = dict(params)
    p['w'], p['h'], p['opaque'] = int(w), int(h), bool(opaque)
    return add(Job(name, 'picture', func, p, [name], note))


def multi(name, kind, func, outputs, note='', **params):
    """A job that writes several files (a skeleton and its atlas, a particle plist and its
    texture): func(outdir, **params) returns a dict file -> extra manifest fields."""
    return add(Job(name, kind, func, dict(params), list(outputs), note))


def family(pattern, values):
    vals = [v if isinstance(v, tuple) else (v,) for v in values]
    FAMILIES[pattern] = vals
    return [pattern % v for v in vals]
