#!/usr/bin/env bash
# Checks the one-way order of the designer's folders from the #include lines:
# each folder uses only those before it in
#   include/kx, src/platform, engine, src/toolkit, viewer,
#   src/model with src/editing, src/property, src/dialogs, src/workspace, host
# Prints every include that breaks the order and fails when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The layer of a path inside the repository: its rank and name in RANK and
# LAYER; RANK is empty when the path belongs to no layer (tests, benchmarks,
# fuzz targets, system headers).
layer_of() {
    LAYER=${1%%/*}
    case "$1" in
    include/kx/*) RANK=0 LAYER=include/kx ;;
    src/platform/*) RANK=1 ;;
    engine/*) RANK=2 ;;
    src/toolkit/*) RANK=3 ;;
    viewer/*) RANK=4 ;;
    src/model/* | src/editing/*) RANK=5 ;;
    src/property/*) RANK=6 ;;
    src/dialogs/*) RANK=7 ;;
    src/workspace/*) RANK=8 ;;
    host/*) RANK=9 ;;
    *) RANK= ;;
    esac
    if [[ $LAYER == src ]]; then
        LAYER=${1#src/}
        LAYER=${LAYER%%/*}
    fi
}

# Where an include names a file, in TARGET: beside the including file first
# (quoted includes only), then under the include roots of the build; empty
# when it is no file of the repository.
resolve() {
    local from_dir=$1 name=$2 quoted=$3 root
    TARGET=
    if [[ $quoted == 1 && -f "$from_dir/$name" ]]; then
        TARGET=$from_dir/$name
    else
        for root in include src .; do
            if [[ -f "$root/$name" ]]; then
                TARGET=$root/$name
                break
            fi
        done
    fi
    TARGET=${TARGET#./}
    if [[ $TARGET == *..* ]]; then
        TARGET=$(realpath --relative-to=. -m "$TARGET")
    fi
}

broken=0
while IFS= read -r file; do
    layer_of "$file"
    [[ -n $RANK ]] || continue
    from_rank=$RANK from_layer=$LAYER from_dir=${file%/*}
    while IFS= read -r line; do
        number=${line%%:*}
        text=${line#*:}
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            name=${BASH_REMATCH[1]} quoted=1
        elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            name=${BASH_REMATCH[1]} quoted=0
        else
            continue
        fi
        resolve "$from_dir" "$name" "$quoted"
        [[ -n $TARGET ]] || continue
        layer_of "$TARGET"
        [[ -n $RANK ]] || continue
        if ((RANK > from_rank)); then
            echo "$file:$number: $from_layer includes $name of $LAYER, which comes after it"
            broken=1
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find include/kx src engine viewer host -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) 2>/dev/null | sort)

if ((broken)); then
    echo "Some includes break the order of the designer's folders."
    exit 1
fi
echo "The includes keep the order of the designer's folders."
