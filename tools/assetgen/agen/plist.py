"""XML property lists, written strictly: one root value, keys escaped, numbers as <integer> or
<real>, the standard DOCTYPE (never fetched by readers)."""
from xml.sax.saxutils import escape

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
        '<plist version="1.0">\n')


def value(v, ind):
    pad = '\t' * ind
    if isinstance(v, bool):
        return pad + ('<true/>' if v else '<false/>')
    if isinstance(v, int):
        return pad + '<integer>%d</integer>' % v
    if isinstance(v, float):
        s = repr(round(v, 6))
        return pad + '<real>%s</real>' % s
    if isinstance(v, str):
        return pad + '<string>%s</string>' % escape(v)
    if isinstance(v, (list, tuple)):
        return '\n'.join([pad + '<array>'] + [value(x, ind + 1) for x in v] + [pad + '</array>'])
    if isinstance(v, dict):
        out = [pad + '<dict>']
        for k in v:
            out.append(pad + '\t<key>%s</key>' % escape(k))
            out.append(value(v[k], ind + 1))
        out.append(pad + '</dict>')
        return '\n'.join(out)
    raise TypeError(type(v))


def dumps(root):
    return HEAD + value(root, 0) + '\n</plist>\n'
