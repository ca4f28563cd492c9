#version 120
// Softens edges whose contrast passes the thresholds in fxaaParams
// (edge threshold, minimum edge threshold, subpixel amount).
uniform sampler2D scene;
uniform vec4 viewportSize;
uniform vec3 fxaaParams;
varying vec2 uv;

float luma(vec3 colour)
{
    return dot(colour, vec3(0.299, 0.587, 0.114));
}

void main()
{
    vec2 texel = viewportSize.zw;
    vec3 middle = texture2D(scene, uv).rgb;
    vec3 north = texture2D(scene, uv + vec2(0.0, texel.y)).rgb;
    vec3 south = texture2D(scene, uv - vec2(0.0, texel.y)).rgb;
    vec3 east = texture2D(scene, uv + vec2(texel.x, 0.0)).rgb;
    vec3 west = texture2D(scene, uv - vec2(texel.x, 0.0)).rgb;
    float lumaMiddle = luma(middle);
    float lowest = min(lumaMiddle, min(min(luma(north), luma(south)), min(luma(east), luma(west))));
    float highest = max(lumaMiddle, max(max(luma(north), luma(south)), max(luma(east), luma(west))));
    float range = highest - lowest;
    if (range < max(fxaaParams.y, highest * fxaaParams.x))
    {
        gl_FragColor = vec4(middle, 1.0);
        return;
    }
    vec3 neighbours = (north + south + east + west) * 0.25;
    gl_FragColor = vec4(mix(middle, neighbours, fxaaParams.z * 0.5), 1.0);
}
