// Reads the PNG screenshots browsers take (8-bit RGB or RGBA, not interlaced) into pixels.
import {inflateSync} from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An image whose pixel(x, y) is [red, green, blue].
export function lirePng(octets) {
  if (!octets.subarray(0, 8).equals(SIGNATURE))
    throw new Error('not a PNG');
  let largeur;
  let hauteur;
  let canaux;
  const donnees = [];
  for (let i = 8; i < octets.length;) {
    const longueur = octets.readUInt32BE(i);
    const type = octets.toString('latin1', i + 4, i + 8);
    const contenu = octets.subarray(i + 8, i + 8 + longueur);
    if (type === 'IHDR') {
      largeur = contenu.readUInt32BE(0);
      hauteur = contenu.readUInt32BE(4);
      const [profondeur, couleur, , , entrelacement] = contenu.subarray(8, 13);
      if (profondeur !== 8 || ![2, 6].includes(couleur) || entrelacement !== 0)
        throw new Error(`PNG depth ${profondeur}, colour type ${couleur}: not read here`);
      canaux = couleur === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      donnees.push(contenu);
    }
    i += 12 + longueur;
  }
  const brut = inflateSync(Buffer.concat(donnees));
  const ligne = largeur * canaux;
  const pixels = Buffer.alloc(ligne * hauteur);
  for (let y = 0; y < hauteur; ++y) {
    const filtre = brut[y * (ligne + 1)];
    for (let x = 0; x < ligne; ++x) {
      const v = brut[y * (ligne + 1) + 1 + x];
      const a = x >= canaux ? pixels[y * ligne + x - canaux] : 0;
      const b = y > 0 ? pixels[(y - 1) * ligne + x] : 0;
      const c = x >= canaux && y > 0 ? pixels[(y - 1) * ligne + x - canaux] : 0;
      const predit = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filtre];
      pixels[y * ligne + x] = (v + predit) & 0xff;
    }
  }
  return {
    largeur,
    hauteur,
    pixel(x, y) {
      const i = y * ligne + x * canaux;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}
