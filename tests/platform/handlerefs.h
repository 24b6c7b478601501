/*
 * Holds a Python script as a string, which a test writes to disk and runs with two paths, taking
 * empty output as success. The script reads each file as pairs of a group code and a value,
 * gathers them into records and names those by section, table, block or dictionary path. Each
 * handle then becomes a triple of source name, group code and target name, so the two files
 * compare equal even when the save numbers its records anew. Records and their values are compared
 * as sets, but references are counted: one that occurs twice in the drawing must occur twice in
 * the save.
 */
#pragma once
// An independent reader of two DXF files, a drawing and its save (plain Python, no DXF library):
// every record named by what it is, never by its handle ("model LINE 1", "STYLE NOTES / its
// dictionary / STYLEDATA"), every reference by what it names. It prints what the save lacks of
// the drawing's own records, of what they say of themselves and of their references, and every
// reference of the save that names nothing: nothing at all for a save that keeps them.
// python3 refs.py DRAWING SAVE

namespace testsupport {

// Handles are compared without case or leading zeros: "002a" becomes "2A", and an empty one "0",
// the null handle, which is skipped. Entities are numbered by type within their space, so a save
// that reorders two lines of model space swaps their names. Dictionary entries take their owner's
// name first. An entry read after its owner is named in the same pass, one read before it needs
// another, hence the repeated rounds; the first name found stays. Objects still unnamed become
// "object TYPE n", which own() excludes, so their loss is not reported.
inline const char* const handlerefsscript = R"(import sys
# An independent reading of two DXF files, a drawing and its save: every record named by what it
# is (never by its handle), every reference in it (the groups that hold a handle, 1005 in extended
# data) by what it names. Printed: a reference of the save naming nothing, and a record or a
# reference of the drawing's own the save lacks.
def groups(path):
    lines = open(path, encoding='utf-8', errors='replace').read().split('\n')
    return [(int(lines[i].strip()), lines[i + 1].rstrip('\r')) for i in range(0, len(lines) - 1, 2) if lines[i].strip()]
def key(h): return (h or '').strip().upper().lstrip('0') or '0'
def read(path):
    records, section, table, block, parent, named = [], '', '', '', None, False
    for code, value in groups(path):
        if code == 0:
            named = value == 'SECTION'
            if value in ('SECTION', 'ENDSEC', 'EOF'):
                section = ''
                continue
            r = {'type': value, 'groups': [], 'section': section, 'table': table, 'block': block, 'index': len(records)}
            records.append(r)
            if value in ('VERTEX', 'ATTRIB', 'SEQEND') and parent is not None: r['parent'] = parent
            elif section in ('ENTITIES', 'BLOCKS') and value not in ('BLOCK', 'ENDBLK'): parent = r
            continue
        if named:
            if code == 2: section, named = value, False
            continue
        if not records: continue
        r = records[-1]
        r['groups'].append((code, value))
        if r['type'] == 'TABLE' and code == 2: table = value
        if r['type'] == 'BLOCK' and code == 2 and not block: block = r['block'] = value
        if r['type'] == 'ENDTAB': table = ''
        if r['type'] == 'ENDBLK': block = ''
    def first(r, code):
        for c, v in r['groups']:
            if c == code: return v
        return None
    byhandle = {}
    for r in records:
        h = first(r, 105 if r['type'] == 'DIMSTYLE' else 5)
        if h: byhandle.setdefault(key(h), r)
    ident, counts = {}, {}
    def count(k):
        counts[k] = counts.get(k, 0) + 1
        return str(counts[k])
    def space(r):
        b = r['block'].upper().replace('$', '*', 1)  # (R12 names the spaces' blocks so)
        if r['section'] == 'ENTITIES': return 'paper' if (first(r, 67) or '').strip() == '1' else 'model'
        if b.startswith('*MODEL_SPACE'): return 'model'
        if b.startswith('*PAPER_SPACE'): return 'paper'
        return 'block ' + r['block'].upper()
    for r in records:
        t, i = r['type'], r['index']
        if r['section'] == 'TABLES':
            # (Names in any case are the same name.)
            ident[i] = ('TABLE ' + (first(r, 2) or '')) if t == 'TABLE' else t + ' ' + (first(r, 2) or '').upper() + \
                ((' ' + first(r, 3)) if t == 'STYLE' and not first(r, 2) else '')
        elif t in ('BLOCK', 'ENDBLK'): ident[i] = t + ' ' + r['block'].upper().replace('$MODEL_SPACE', '*MODEL_SPACE').replace('$PAPER_SPACE', '*PAPER_SPACE')
        elif r['section'] in ('ENTITIES', 'BLOCKS'):
            if 'parent' in r: ident[i] = ident[r['parent']['index']] + ' / ' + t + ' ' + count((r['parent']['index'], t))
            else: ident[i] = space(r) + ' ' + t + ' ' + count((space(r), t))
    objects = [r for r in records if r['section'] == 'OBJECTS']
    if objects: ident[objects[0]['index']] = 'root'
    for rounds in range(8):
        for r in records:
            if r['index'] not in ident: continue
            name, inx = None, False
            for c, v in r['groups']:
                if r['type'] in ('DICTIONARY', 'ACDBDICTIONARYWDFLT') and c == 3: name = v
                elif c in (350, 360) and name is not None:
                    o = byhandle.get(key(v))
                    if o and o['index'] not in ident: ident[o['index']] = ident[r['index']] + ' / ' + name
                    name = None
                if c == 102: inx = v == '{ACAD_XDICTIONARY'
                elif c == 360 and inx:
                    o = byhandle.get(key(v))
                    if o and o['index'] not in ident: ident[o['index']] = ident[r['index']] + ' / its dictionary'
    for r in objects:
        if r['index'] not in ident: ident[r['index']] = 'object ' + r['type'] + ' ' + count(('objects', r['type']))
    recs, refs, vals = set(), [], set()
    for r in records:
        if r['type'] in ('TABLE', 'ENDTAB', 'ENDBLK', 'SEQEND', 'CLASS'): continue
        me = ident[r['index']]
        recs.add(me)
        # What a record says of itself beyond its name: its flags, a block's description, a block
        # record's units, explode and scale.
        if r['section'] == 'TABLES' or r['type'] == 'BLOCK':
            for c, v in r['groups']:
                if c in (70, 280, 281) or (c == 4 and r['type'] == 'BLOCK'): vals.add((me, c, v.strip()))
        xdata, app, reactors, marked = False, '', False, False
        for c, v in r['groups']:
            if c == 1001: xdata, app = True, v
            if c == 102: reactors = v == '{ACAD_REACTORS'
            if c == 100: marked = True
            holds = (xdata and c == 1005) or (not xdata and (320 <= c <= 369 or 390 <= c <= 399 or 480 <= c <= 481))
            if not holds or key(v) == '0': continue
            # (A vertex or an attribute is owned by its polyline or reference, or by their
            # space, as writers differ; a dictionary owns its entries either way.)
            if c == 330 and not marked and not reactors and 'parent' in r: continue
            if c == 360 and r['type'] in ('DICTIONARY', 'ACDBDICTIONARYWDFLT'): c = 350
            o = byhandle.get(key(v))
            refs.append((me, ('%s %d' % (app, c)) if xdata else ('reactor 330' if reactors and c == 330 else str(c)),
                         ident[o['index']] if o else 'NOTHING'))
    return recs, refs, vals
# The drawing's own records: everything but what every writer makes of its own (the objects of
# the standard dictionaries, the writer's notes, the tables' standard records).
def own(name):
    standard = ('root / ACAD_VISUALSTYLE', 'root / ACAD_MATERIAL', 'root / ACAD_SCALELIST', 'root / ACAD_PLOTSETTINGS',
                'root / ACAD_PLOTSTYLENAME', 'root / ACAD_COLOR', 'root / ACAD_LAYOUT', 'root / ACAD_TABLESTYLE',
                'root / EZDXF_META', 'root / AcDbVariableDictionary', 'root / ACAD_MLEADERSTYLE', 'root / ACAD_MLINESTYLE',
                'APPID ', 'object ')
    tables = ('VPORT *ACTIVE', 'LAYER 0', 'LAYER DEFPOINTS', 'STYLE STANDARD', 'DIMSTYLE STANDARD', 'LTYPE BYBLOCK',
              'LTYPE BYLAYER', 'LTYPE CONTINUOUS', 'BLOCK_RECORD *MODEL_SPACE', 'BLOCK_RECORD *PAPER_SPACE',
              'BLOCK *MODEL_SPACE', 'BLOCK *PAPER_SPACE')
    return name != 'root' and not name.startswith(standard) and name not in tables and name not in ('root / ACAD_GROUP',)
before, before_refs, before_vals = read(sys.argv[1])
after, after_refs, after_vals = read(sys.argv[2])
out = []
for name in sorted(before):
    if own(name) and name not in after: out.append('lost record ' + name)
for v in sorted(before_vals - after_vals):
    if own(v[0]) and v[0] in after: out.append('lost value %s %d %s' % v)
have = {}
for r in after_refs: have[r] = have.get(r, 0) + 1
for r in before_refs:
    src, code, target = r
    # (What the save keeps of the writers' own objects names what it named too.)
    if not own(src) and not src.startswith(('model ', 'paper ', 'block ')) and src not in after: continue
    if have.get(r, 0): have[r] -= 1
    elif target == 'NOTHING' or not own(target) and not target.startswith(('BLOCK_RECORD', 'LTYPE', 'STYLE', 'LAYER', 'DIMSTYLE', 'model', 'paper', 'block')):
        continue  # (what the drawing named nothing, or the writer's own objects)
    else: out.append('lost %s %s -> %s' % r)
for src, code, target in after_refs:
    if target == 'NOTHING': out.append('dangling %s %s' % (src, code))
for l in sorted(set(out)): print(l)
)";

}  // namespace testsupport
